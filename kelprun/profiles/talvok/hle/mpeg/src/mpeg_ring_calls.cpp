// The ring buffer's put: the game's read callback fills free packets, which the host takes
// apart into access units at once; a packet counts as used until every unit in it is taken.
#include <algorithm>
#include <cstddef>

#include "mpeg_calls.h"
#include "shared/mpeg_records.h"
#include "talvok/kernel/interrupts.h"

namespace talvok {

namespace {

// Progress of one put, carried by value from callback to callback. It holds guest addresses rather
// than host pointers because guest code runs between the steps and the set may be gone afterwards.
struct Put {
  u32 ring = 0;
  u32 context = 0;
  i32 left = 0;   // packets still to put
  i32 done = 0;   // packets put by this call
};

// Searches by the context record's guest address, since the ring record names its user that way
// and not by host id.
MpegDecoderSet* set_of_context(u32 context) {
  for (auto& [id, set] : mpeg_state().sets) {
    if (set.context == context) return &set;
  }
  return nullptr;
}

// Ends a put on success and on error alike. The record is updated even after an error, since
// earlier runs of the same put may have added packets.
void finish(Runtime& runtime, AllegrexContext& ctx, const Put& put, i32 result) {
  if (MpegDecoderSet* set = set_of_context(put.context)) update_ring_record(runtime, *set);
  ctx.v0() = static_cast<u32>(result);
}

// Asks the callback for the next contiguous run of packets, and again from the continuation
// until the put is done or the callback gives fewer than asked.
void next_run(Runtime& runtime, AllegrexContext& ctx, Put put) {
  kelprun::GuestMemory& memory = runtime.memory;
  const i32 packets = static_cast<i32>(memory.load32(put.ring + offsetof(MpegRingbuffer, packets)));
  const i32 write = static_cast<i32>(memory.load32(put.ring + offsetof(MpegRingbuffer, write_packet)));
  if (put.left <= 0 || write < 0 || write >= packets) return finish(runtime, ctx, put, put.done);
  // A run stops at the end of the ring memory. With 16 packets, write position 12 and 10 left to
  // put, the first run is 4 packets and the next, from position 0, is 6.
  const i32 run = std::min(put.left, packets - write);
  const u32 data = memory.load32(put.ring + offsetof(MpegRingbuffer, data)) + static_cast<u32>(write) * kMpegPacketBytes;
  const u32 args[4] = {data, static_cast<u32>(run), memory.load32(put.ring + offsetof(MpegRingbuffer, callback_arg)), 0};
  // The continuation captures copies only, so it does not depend on this function's locals still
  // existing when the callback returns.
  call_guest(runtime, ctx, memory.load32(put.ring + offsetof(MpegRingbuffer, callback)), args,
             [put, run, data](Runtime& rt, AllegrexContext& back, u32 result) mutable {
               const i32 read = static_cast<i32>(result);
               MpegDecoderSet* set = set_of_context(put.context);
               // The set is looked up again because the callback may have deleted it. A negative
               // result is handed to the game as it is; a count above the run or a missing set
               // becomes kMpegErrorBadValue. The write position has not moved yet.
               if (read < 0 || read > run || set == nullptr) {
                 ++mpeg_state().counters.read_errors;
                 return finish(rt, back, put, read < 0 ? read : kMpegErrorBadValue);
               }
               for (i32 n = 0; n < read; ++n) {
                 const kelprun::u8* packet = rt.memory.host_pointer(data + static_cast<u32>(n) * kMpegPacketBytes,
                                                                    kMpegPacketBytes);
                 if (packet == nullptr) return finish(rt, back, put, kMpegErrorBadValue);
                 // A malformed pack does not stop the put: its data is dropped, but it still
                 // counts as read and takes its place in the ring.
                 set->demuxer.add_packet({packet, kMpegPacketBytes});
               }
               mpeg_state().counters.packets_put += static_cast<u64>(read);
               kelprun::GuestMemory& m = rt.memory;
               // Loaded again, since the callback is guest code and may have changed the record.
               // Position 12 plus 4 read in a ring of 16 wraps to 0, and the max keeps the
               // remainder from dividing by zero.
               const i32 packets_now = static_cast<i32>(m.load32(put.ring + offsetof(MpegRingbuffer, packets)));
               const i32 write_now = static_cast<i32>(m.load32(put.ring + offsetof(MpegRingbuffer, write_packet)));
               m.store32(put.ring + offsetof(MpegRingbuffer, write_packet),
                         static_cast<u32>((write_now + read) % std::max(packets_now, 1)));
               m.store32(put.ring + offsetof(MpegRingbuffer, packets_put),
                         m.load32(put.ring + offsetof(MpegRingbuffer, packets_put)) + static_cast<u32>(read));
               put.done += read;
               put.left -= read;
               // A read of 0 also ends here; otherwise a callback with no data would be asked
               // again without end.
               if (read < run) return finish(rt, back, put, put.done);
               next_run(rt, back, put);
             });
}

}  // namespace

void mpeg_ringbuffer_put(Runtime& runtime, AllegrexContext& ctx) {
  const u32 ring = ctx.a0();
  kelprun::GuestMemory& memory = runtime.memory;
  if (ring % 4 != 0 || !memory.in_range(ring, kMpegRingbufferBytes) ||
      memory.load32(ring + offsetof(MpegRingbuffer, magic)) != kMagicRing) {
    return refuse(ctx, "ring put", "ring buffer not constructed", kMpegErrorBadValue);
  }
  MpegDecoderSet* set = set_of_context(memory.load32(ring + offsetof(MpegRingbuffer, mpeg)));
  if (set == nullptr) return refuse(ctx, "ring put", "no MPEG handle uses the ring buffer", kMpegErrorBadValue);
  const i32 packets = static_cast<i32>(memory.load32(ring + offsetof(MpegRingbuffer, packets)));
  // Free space is worked out from the demuxer, not from the record's packets_free, which the game
  // could have altered.
  const i32 free_packets = packets - static_cast<i32>(set->demuxer.packets_held());
  const i32 asked = static_cast<i32>(ctx.a1());
  // With 16 packets, 10 of them held, a request for 8 is cut to 6. A negative request becomes 0,
  // and next_run then answers 0 without calling the callback.
  Put put{ring, set->context, std::clamp(asked, 0, std::max(free_packets, 0)), 0};
  next_run(runtime, ctx, put);
}

void mpeg_ringbuffer_available_size(Runtime& runtime, AllegrexContext& ctx) {
  const u32 ring = ctx.a0();
  kelprun::GuestMemory& memory = runtime.memory;
  if (ring % 4 != 0 || !memory.in_range(ring, kMpegRingbufferBytes) ||
      memory.load32(ring + offsetof(MpegRingbuffer, magic)) != kMagicRing) {
    return refuse(ctx, "ring free packets", "ring buffer not constructed", kMpegErrorBadValue);
  }
  const i32 packets = static_cast<i32>(memory.load32(ring + offsetof(MpegRingbuffer, packets)));
  MpegDecoderSet* set = set_of_context(memory.load32(ring + offsetof(MpegRingbuffer, mpeg)));
  // A ring that no set uses has nothing held, so all its packets are reported free. The record
  // itself is not changed.
  const i32 held = set == nullptr ? 0 : static_cast<i32>(set->demuxer.packets_held());
  ctx.v0() = static_cast<u32>(std::max(packets - held, 0));
}

}  // namespace talvok
