// The MPEG library's set-up and tear-down calls: the library, the ring buffer record, the
// context with its decoders, the header queries and the streams.
#include <cstddef>
#include <vector>

#include "mpeg_call_support.h"
#include "mpeg_calls.h"
#include "shared/mpeg_records.h"

namespace talvok {

namespace {

// The host pointer is asked for over the full header length, so a range without one gives nullopt
// exactly as bytes that fail read_movie_header do. Both callers turn either case into
// kMpegErrorBadHeader.
std::optional<MovieHeader> header_at(Runtime& runtime, u32 address) {
  const kelprun::u8* bytes = runtime.memory.host_pointer(address, kMpegHeaderBytes);
  if (bytes == nullptr) return std::nullopt;
  return read_movie_header({bytes, kMpegHeaderBytes});
}

}  // namespace

void mpeg_init(Runtime&, AllegrexContext& ctx) {
  mpeg_state().initialised = true;
  ctx.v0() = 0;
}

void mpeg_finish(Runtime&, AllegrexContext& ctx) {
  mpeg_state().initialised = false;
  ctx.v0() = 0;
}

void mpeg_ringbuffer_query_mem_size(Runtime&, AllegrexContext& ctx) {
  // The count is taken as signed so that a value such as 0xFFFFFFFF becomes -1 and fails the first
  // test. The upper bound of 0x10000 packets limits the product that is returned.
  const i32 packets = static_cast<i32>(ctx.a0());
  if (packets <= 0 || packets > 0x10000) return refuse(ctx, "ring memory size", "bad packet count", kMpegErrorBadValue);
  ctx.v0() = static_cast<u32>(packets) * kMpegPacketBytes;
}

void mpeg_query_mem_size(Runtime&, AllegrexContext& ctx) { ctx.v0() = kMpegMemoryBytes; }

// Checks the record and the data area before it writes anything, so a refused call leaves guest
// memory as it was. The fifth and sixth guest arguments are the read callback and the value handed
// to it.
void mpeg_ringbuffer_construct(Runtime& runtime, AllegrexContext& ctx) {
  const u32 ring = ctx.a0(), data = ctx.a2(), size = ctx.a3();
  const i32 packets = static_cast<i32>(ctx.a1());
  kelprun::GuestMemory& memory = runtime.memory;
  if (ring % 4 != 0 || !memory.in_range(ring, kMpegRingbufferBytes)) {
    return refuse(ctx, "ring construct", "bad ring record", kMpegErrorBadValue);
  }
  // The sign test has to come before the casts: a negative count would turn into a huge unsigned
  // one. Both the size the guest states and the real memory range must hold the packets, so 16
  // packets in a stated 100 bytes are refused.
  if (packets <= 0 || packets > 0x10000 || size < static_cast<u32>(packets) * kMpegPacketBytes ||
      !memory.in_range(data, static_cast<u64>(packets) * kMpegPacketBytes)) {
    return refuse(ctx, "ring construct", "memory too small for the packets", kMpegErrorBadValue);
  }
  // Zeroing comes first because it would wipe the fields stored below; whatever is not stored
  // afterwards stays 0. A new ring is empty, hence packets_free starts equal to packets.
  memory.zero(ring, kMpegRingbufferBytes);
  memory.store32(ring + offsetof(MpegRingbuffer, magic), kMagicRing);
  memory.store32(ring + offsetof(MpegRingbuffer, packets), static_cast<u32>(packets));
  memory.store32(ring + offsetof(MpegRingbuffer, packets_free), static_cast<u32>(packets));
  memory.store32(ring + offsetof(MpegRingbuffer, data), data);
  memory.store32(ring + offsetof(MpegRingbuffer, callback), ctx.arg(4));
  memory.store32(ring + offsetof(MpegRingbuffer, callback_arg), ctx.arg(5));
  ctx.v0() = 0;
}

// Clearing the magic is enough to retire the ring, since mpeg_create demands kMagicRing. The data
// area is left alone, and a bad address is ignored and still answered with 0.
void mpeg_ringbuffer_destruct(Runtime& runtime, AllegrexContext& ctx) {
  const u32 ring = ctx.a0();
  if (ring % 4 == 0 && runtime.memory.in_range(ring, kMpegRingbufferBytes)) {
    runtime.memory.store32(ring + offsetof(MpegRingbuffer, magic), 0);
  }
  ctx.v0() = 0;
}

// Builds the host side and the guest side of one handle. The guest's handle word receives the
// context address, the context holds the host id, and the id is the key of the set in MpegState.
// The library must be initialised and the ring constructed beforehand.
void mpeg_create(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.a0(), memory_block = ctx.a1(), size = ctx.a2(), ring = ctx.a3();
  kelprun::GuestMemory& memory = runtime.memory;
  MpegState& state = mpeg_state();
  if (!state.initialised) return refuse(ctx, "create", "sceMpegInit not called", kMpegErrorBadValue);
  if (handle % 4 != 0 || !memory.in_range(handle, 4) || memory_block % 16 != 0 || size < kMpegMemoryBytes ||
      !memory.in_range(memory_block, kMpegMemoryBytes)) {
    return refuse(ctx, "create", "bad handle or memory", kMpegErrorBadValue);
  }
  if (ring % 4 != 0 || !memory.in_range(ring, kMpegRingbufferBytes) ||
      memory.load32(ring + offsetof(MpegRingbuffer, magic)) != kMagicRing) {
    return refuse(ctx, "create", "ring buffer not constructed", kMpegErrorBadValue);
  }
  MpegDecoderSet set;
  set.context = memory_block;
  set.ring = ring;
  set.avc = std::make_unique<AvcDecoder>();
  // Tested before an id is taken or guest memory is touched, so a create that fails here leaves no
  // trace; the local set simply goes out of scope with its decoder.
  if (!set.avc->usable()) return refuse(ctx, "create", "no H.264 decoder", kMpegErrorDecode);
  // Ids count up from 1 and a delete does not hand them back. The set is moved into the map
  // because it owns its decoder through a unique_ptr and cannot be copied.
  const u32 id = state.next_id++;
  state.sets.emplace(id, std::move(set));
  // Must precede the stores into the block. It also resets avc_es_taken, so a context built over
  // used memory starts with its AVC buffer free.
  memory.zero(memory_block, kMpegMemoryBytes);
  memory.store32(memory_block + offsetof(MpegContext, magic), kMagicContext);
  memory.store32(memory_block + offsetof(MpegContext, host_id), id);
  memory.store32(memory_block + offsetof(MpegContext, ring), ring);
  // Mode 3 is also the one value mpeg_avc_decode_mode accepts, which is why that call has nothing
  // to store.
  memory.store32(memory_block + offsetof(MpegContext, pixel_mode), 3);
  memory.store32(ring + offsetof(MpegRingbuffer, mpeg), memory_block);
  memory.store32(handle, memory_block);
  ctx.v0() = 0;
}

void mpeg_delete(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  if (set == nullptr) return refuse(ctx, "delete", "bad handle", kMpegErrorBadValue);
  // The address is copied out first because the erase destroys the set that the pointer refers to,
  // and the magic still has to be cleared after it.
  const u32 context = set->context;
  mpeg_state().sets.erase(runtime.memory.load32(context + offsetof(MpegContext, host_id)));
  // The handle word itself is not changed and still points here; without the magic this memory no
  // longer passes for a context.
  runtime.memory.store32(context + offsetof(MpegContext, magic), 0);
  ctx.v0() = 0;
}

void mpeg_avc_decode_mode(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const u32 mode = ctx.a1();
  if (set == nullptr || mode % 4 != 0 || !runtime.memory.in_range(mode, 8)) {
    return refuse(ctx, "decode mode", "bad handle or mode record", kMpegErrorBadValue);
  }
  // The mode record is two words, and the pixel mode is the second. The first is not looked at.
  const i32 pixel_mode = static_cast<i32>(runtime.memory.load32(mode + 4));
  if (pixel_mode != 3) return refuse(ctx, "decode mode", "only pixel mode 3 is served", kMpegErrorBadValue);
  ctx.v0() = 0;
}

// Needs a valid handle besides the header, unlike mpeg_query_stream_size, which takes the header
// address as its first argument and works without a context.
void mpeg_query_stream_offset(Runtime& runtime, AllegrexContext& ctx) {
  if (set_of_handle(runtime, ctx.a0()) == nullptr) return refuse(ctx, "stream offset", "bad handle", kMpegErrorBadValue);
  const std::optional<MovieHeader> header = header_at(runtime, ctx.a1());
  if (!header) return refuse(ctx, "stream offset", "not a movie header", kMpegErrorBadHeader);
  store_out(runtime, ctx.a2(), header->stream_offset);
  ctx.v0() = 0;
}

void mpeg_query_stream_size(Runtime& runtime, AllegrexContext& ctx) {
  const std::optional<MovieHeader> header = header_at(runtime, ctx.a0());
  if (!header) return refuse(ctx, "stream size", "not a movie header", kMpegErrorBadHeader);
  store_out(runtime, ctx.a1(), header->stream_size);
  ctx.v0() = 0;
}

void mpeg_regist_stream(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const i32 kind = static_cast<i32>(ctx.a1());
  if (set == nullptr || (kind != kMpegStreamAvc && kind != kMpegStreamAtrac)) {
    // The result of this call is an address, so failure is reported as 0 rather than as an error
    // code, and the refusal is counted here by hand.
    ctx.v0() = 0;
    ++mpeg_state().counters.refused;
    return;
  }
  // Each kind has one fixed slot behind the context, indexed by the kind. Registering the same
  // kind twice therefore rewrites the same record and returns the same address.
  const u32 stream = set->context + kMpegContextBytes + static_cast<u32>(kind) * kMpegStreamBytes;
  runtime.memory.zero(stream, kMpegStreamBytes);
  runtime.memory.store32(stream + offsetof(MpegStream, magic), kMagicStream);
  runtime.memory.store32(stream + offsetof(MpegStream, kind), static_cast<u32>(kind));
  runtime.memory.store32(stream + offsetof(MpegStream, number), ctx.a2());
  runtime.memory.store32(stream + offsetof(MpegStream, context), set->context);
  ctx.v0() = stream;
}

void mpeg_unregist_stream(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const u32 stream = ctx.a1();
  // stream_kind demands the slot's address and its magic, so unregistering the same stream a
  // second time is refused.
  if (set == nullptr || stream_kind(runtime, *set, stream) < 0) {
    return refuse(ctx, "unregister stream", "bad handle or stream", kMpegErrorBadValue);
  }
  runtime.memory.store32(stream + offsetof(MpegStream, magic), 0);
  ctx.v0() = 0;
}

// There is one AVC buffer per context. The call answers 0 both for a bad handle and while the
// buffer is taken; mpeg_free_avc_es_buf makes it available again.
void mpeg_malloc_avc_es_buf(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  if (set == nullptr) {
    ctx.v0() = 0;
    return;
  }
  const u32 taken = set->context + offsetof(MpegContext, avc_es_taken);
  if (runtime.memory.load32(taken) != 0) {
    ctx.v0() = 0;
    return;
  }
  // The address just past the two stream slots stands for the buffer. The same value goes into
  // avc_es_taken, where being nonzero marks the buffer as taken.
  const u32 mark = set->context + kMpegContextBytes + 2 * kMpegStreamBytes;
  runtime.memory.store32(taken, mark);
  ctx.v0() = mark;
}

void mpeg_free_avc_es_buf(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  if (set == nullptr) return refuse(ctx, "free AVC buffer", "bad handle", kMpegErrorBadValue);
  // The buffer address the guest passes is not compared, and freeing a buffer that was not taken
  // succeeds as well.
  runtime.memory.store32(set->context + offsetof(MpegContext, avc_es_taken), 0);
  ctx.v0() = 0;
}

void mpeg_init_au(Runtime& runtime, AllegrexContext& ctx) {
  const u32 unit = ctx.a2();
  if (set_of_handle(runtime, ctx.a0()) == nullptr || unit % 4 != 0 ||
      !runtime.memory.in_range(unit, kMpegAccessUnitBytes)) {
    return refuse(ctx, "init unit", "bad handle or unit", kMpegErrorBadValue);
  }
  runtime.memory.zero(unit, kMpegAccessUnitBytes);
  // All ones in both halves make each 64-bit stamp read as -1, which keeps a fresh unit apart from
  // one stamped 0. This has to follow the zeroing above.
  for (const std::size_t field : {offsetof(MpegAccessUnit, pts_high), offsetof(MpegAccessUnit, pts_low),
                                  offsetof(MpegAccessUnit, dts_high), offsetof(MpegAccessUnit, dts_low)}) {
    runtime.memory.store32(unit + static_cast<u32>(field), 0xFFFFFFFFu);
  }
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, es_buffer), ctx.a1());
  ctx.v0() = 0;
}

void mpeg_query_atrac_es_size(Runtime& runtime, AllegrexContext& ctx) {
  if (set_of_handle(runtime, ctx.a0()) == nullptr) return refuse(ctx, "ATRAC sizes", "bad handle", kMpegErrorBadValue);
  store_out(runtime, ctx.a1(), kMpegAtracEsBytes);
  store_out(runtime, ctx.a2(), kMpegAtracOutputBytes);
  ctx.v0() = 0;
}

// Tells which kind a guest stream address belongs to, or -1. The address is compared with the
// set's own two slots before the magic is read, so an arbitrary guest value is not used for a
// load.
i32 stream_kind(Runtime& runtime, const MpegDecoderSet& set, u32 stream) {
  for (const i32 kind : {kMpegStreamAvc, kMpegStreamAtrac}) {
    const u32 at = set.context + kMpegContextBytes + static_cast<u32>(kind) * kMpegStreamBytes;
    if (stream == at && runtime.memory.load32(at + offsetof(MpegStream, magic)) == kMagicStream) return kind;
  }
  return -1;
}

}  // namespace talvok
