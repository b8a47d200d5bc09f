// Access units out of the demuxer, the two decoders, and pictures into guest memory.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "mpeg_calls.h"
#include "shared/mpeg_records.h"
#include "talvok/mpeg/picture_conversion.h"

namespace talvok {

namespace {

constexpr i32 kAtracChannels = 2;

// The decoding stamp gets the same value as the presentation stamp. A pts of 0x123456789 is stored
// as high 0x1 and low 0x23456789; kNoTimeStamp (-1) fills both halves with 0xFFFFFFFF.
void store_stamp(Runtime& runtime, u32 unit, i64 pts) {
  const u64 stamp = static_cast<u64>(pts);
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, pts_high), static_cast<u32>(stamp >> 32));
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, pts_low), static_cast<u32>(stamp));
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, dts_high), static_cast<u32>(stamp >> 32));
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, dts_low), static_cast<u32>(stamp));
}

// Covers the whole record, so the field loads and stores that follow need no checks of their own.
bool unit_record_ok(Runtime& runtime, u32 unit) {
  return unit % 4 == 0 && runtime.memory.in_range(unit, kMpegAccessUnitBytes);
}

// Filled by picture_at alone, after its checks; planes_of and store_picture rely on those checks
// and make no new ones on the address or the size.
struct Picture {
  u32 address = 0;
  i32 width = 0, height = 0;
};

// The picture buffer at the address, when it is one the make call made.
std::optional<Picture> picture_at(Runtime& runtime, u32 address) {
  kelprun::GuestMemory& memory = runtime.memory;
  if (address % 4 != 0 || !memory.in_range(address, kMpegPictureHeaderBytes)) return std::nullopt;
  if (memory.load32(address + offsetof(MpegPictureHeader, magic)) != kMagicPicture) return std::nullopt;
  const Picture p{address, static_cast<i32>(memory.load32(address + offsetof(MpegPictureHeader, width))),
                  static_cast<i32>(memory.load32(address + offsetof(MpegPictureHeader, height)))};
  // The header lies in guest memory, where the game can overwrite it, so its size is checked again
  // at each use. Sides of at most 1024 keep the size arithmetic far from overflow, and even sides
  // make luma / 4 exactly one chroma plane.
  if (p.width <= 0 || p.height <= 0 || p.width > 1024 || p.height > 1024 || p.width % 2 || p.height % 2) {
    return std::nullopt;
  }
  // The earlier range check covered the header only; this one takes in the planes behind it, whose
  // length is known only now.
  if (!memory.in_range(address, static_cast<u64>(MPEG_PICTURE_BYTES(p.width, p.height)))) return std::nullopt;
  return p;
}

// The spans point straight into guest memory, without a copy. For 480 x 272 the luma is 130560
// bytes, so Cb starts 130560 bytes after Y and Cr 163200 bytes after it, each 32640 bytes long.
YcbcrPlanes planes_of(Runtime& runtime, const Picture& p) {
  const std::size_t luma = static_cast<std::size_t>(p.width) * p.height;
  const kelprun::u8* base = runtime.memory.host_pointer(p.address, MPEG_PICTURE_BYTES(p.width, p.height));
  const kelprun::u8* y = base + kMpegPictureHeaderBytes;
  return {{y, luma}, {y + luma, luma / 4}, {y + luma + luma / 4, luma / 4}, p.width, p.height};
}

// A decoded picture into the buffer; false when its size is not the buffer's.
bool store_picture(Runtime& runtime, const Picture& p, const DecodedPicture& picture, i64 pts) {
  // Equal sizes are what make the three copies fit: with even sides the decoder's rounded-up
  // chroma planes are exactly luma / 4 bytes each.
  if (picture.width != p.width || picture.height != p.height) return false;
  const std::size_t luma = static_cast<std::size_t>(p.width) * p.height;
  const u32 y = p.address + kMpegPictureHeaderBytes;
  runtime.memory.copy_in(y, picture.y);
  runtime.memory.copy_in(y + static_cast<u32>(luma), picture.cb);
  runtime.memory.copy_in(y + static_cast<u32>(luma + luma / 4), picture.cr);
  const u64 stamp = static_cast<u64>(pts);
  runtime.memory.store32(p.address + offsetof(MpegPictureHeader, pts_high), static_cast<u32>(stamp >> 32));
  runtime.memory.store32(p.address + offsetof(MpegPictureHeader, pts_low), static_cast<u32>(stamp));
  ++mpeg_state().counters.pictures;
  return true;
}

// Takes the next unit of the stream into the record: false (v0 set) when there is none.
std::optional<AccessUnit> take_unit(Runtime& runtime, AllegrexContext& ctx, ElementaryStream kind, const char* call) {
  // All arguments are checked before the demuxer is touched, because taking a unit removes it and
  // a later refusal could not put it back.
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const u32 unit = ctx.a2();
  const i32 wanted = kind == ElementaryStream::video ? kMpegStreamAvc : kMpegStreamAtrac;
  if (set == nullptr || !unit_record_ok(runtime, unit) || stream_kind(runtime, *set, ctx.a1()) != wanted) {
    refuse(ctx, call, "bad handle, stream or unit", kMpegErrorBadValue);
    return std::nullopt;
  }
  std::optional<AccessUnit> taken = set->demuxer.take(kind);
  if (!taken) {
    // An empty stream is not counted or logged as a refusal; v0 alone tells the game that no unit
    // is ready.
    ctx.v0() = static_cast<u32>(kMpegErrorNoAccessUnit);
    return std::nullopt;
  }
  // The unit gets the count from before the increment: after five units of a stream the next one
  // is number 5. Video and sound are numbered apart.
  const u64 number = set->units_taken[static_cast<int>(kind)]++;
  store_stamp(runtime, unit, taken->pts);
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, es_size), static_cast<u32>(taken->bytes.size()));
  runtime.memory.store32(unit + offsetof(MpegAccessUnit, unit_number), static_cast<u32>(number));
  store_out(runtime, ctx.a3(), 0);
  // Taking a unit can release the packets it held, so the free count in the ring record has to be
  // worked out again here.
  update_ring_record(runtime, *set);
  ctx.v0() = 0;
  return taken;
}

}  // namespace

// Only the stamps, size and number reach the guest's record; the bytes stay in the set for
// mpeg_avc_decode. A second take before a decode replaces the waiting unit.
void mpeg_get_avc_au(Runtime& runtime, AllegrexContext& ctx) {
  std::optional<AccessUnit> unit = take_unit(runtime, ctx, ElementaryStream::video, "AVC unit");
  if (!unit) return;
  ++mpeg_state().counters.video_units;
  set_of_handle(runtime, ctx.a0())->avc_unit = std::move(unit);
}

void mpeg_get_atrac_au(Runtime& runtime, AllegrexContext& ctx) {
  const u32 record = ctx.a2();
  std::optional<AccessUnit> unit = take_unit(runtime, ctx, ElementaryStream::audio, "ATRAC unit");
  if (!unit) return;
  // take_unit leaves es_buffer alone, so this is the address the record already carried. The range
  // check is for the full buffer size, not just this frame.
  const u32 es = runtime.memory.load32(record + offsetof(MpegAccessUnit, es_buffer));
  if (!runtime.memory.in_range(es, kMpegAtracEsBytes)) {
    return refuse(ctx, "ATRAC unit", "elementary-stream buffer outside memory", kMpegErrorBadValue);
  }
  ++mpeg_state().counters.audio_units;
  runtime.memory.copy_in(es, unit->bytes);
}

// Works from the unit record and its buffer in guest memory, not from anything kept by the take,
// so address and size are checked afresh.
void mpeg_atrac_decode(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const u32 unit = ctx.a1(), output = ctx.a2();
  if (set == nullptr || !unit_record_ok(runtime, unit) || !runtime.memory.in_range(output, kMpegAtracOutputBytes)) {
    return refuse(ctx, "ATRAC decode", "bad handle, unit or output", kMpegErrorBadValue);
  }
  const u32 es = runtime.memory.load32(unit + offsetof(MpegAccessUnit, es_buffer));
  const u32 size = runtime.memory.load32(unit + offsetof(MpegAccessUnit, es_size));
  if (size == 0 || size > kMpegAtracEsBytes || !runtime.memory.in_range(es, size)) {
    return refuse(ctx, "ATRAC decode", "no frame in the unit", kMpegErrorBadValue);
  }
  // The frame size is fixed when the decoder is created, so a new size needs a new decoder: one
  // made for 376-byte frames is replaced when a 560-byte frame comes. A nonzero a3 also replaces
  // it, so that no state from earlier frames carries over into a new start.
  if (ctx.a3() != 0 || set->atrac == nullptr || set->atrac_frame_bytes != size) {
    set->atrac = create_libav_decoder(DecoderParams{kCodecAtrac3plus, kAtracChannels, size, 0});
    set->atrac_frame_bytes = size;
  }
  if (set->atrac == nullptr) return refuse(ctx, "ATRAC decode", "no ATRAC3plus decoder", kMpegErrorDecode);
  std::vector<kelprun::i16> samples;
  const int got = decode_atrac_frame(*set->atrac, {runtime.memory.host_pointer(es, size), size}, kAtracChannels, samples);
  if (got < 0) return refuse(ctx, "ATRAC decode", "the frame was refused", kMpegErrorDecode);
  // A short result is filled up with silence and a long one is cut, so the game gets a full block
  // either way. Output is written only after a successful decode.
  samples.resize(kMpegAtracSamples * kAtracChannels, 0);
  runtime.memory.copy_in(output, {reinterpret_cast<const kelprun::u8*>(samples.data()), kMpegAtracOutputBytes});
  ctx.v0() = 0;
}

// Applies the same size limits as mpeg_make_picture and picture_at, so a size answered here is not
// turned down by them later. Change the limits in all three together.
void mpeg_picture_bytes(Runtime& runtime, AllegrexContext& ctx) {
  const i32 width = static_cast<i32>(ctx.a2()), height = static_cast<i32>(ctx.a3());
  if (set_of_handle(runtime, ctx.a0()) == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
      width % 2 || height % 2) {
    return refuse(ctx, "picture size", "bad handle or size", kMpegErrorBadValue);
  }
  ctx.v0() = static_cast<u32>(MPEG_PICTURE_BYTES(width, height));
}

void mpeg_make_picture(Runtime& runtime, AllegrexContext& ctx) {
  const i32 width = static_cast<i32>(ctx.a2()), height = static_cast<i32>(ctx.a3());
  const u32 buffer = ctx.arg(4);
  if (set_of_handle(runtime, ctx.a0()) == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
      width % 2 || height % 2 || buffer % 4 != 0 ||
      !runtime.memory.in_range(buffer, static_cast<u64>(MPEG_PICTURE_BYTES(width, height)))) {
    return refuse(ctx, "make picture", "bad handle, size or buffer", kMpegErrorBadValue);
  }
  // Only the header is written: clearing it resets the time stamp, while the planes keep their old
  // bytes until a decode fills them. The magic stored next is what picture_at looks for.
  runtime.memory.zero(buffer, kMpegPictureHeaderBytes);
  runtime.memory.store32(buffer + offsetof(MpegPictureHeader, magic), kMagicPicture);
  runtime.memory.store32(buffer + offsetof(MpegPictureHeader, width), static_cast<u32>(width));
  runtime.memory.store32(buffer + offsetof(MpegPictureHeader, height), static_cast<u32>(height));
  ctx.v0() = 0;
}

void mpeg_avc_decode(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const std::optional<Picture> picture = picture_at(runtime, ctx.a2());
  if (set == nullptr || !unit_record_ok(runtime, ctx.a1()) || !picture) {
    return refuse(ctx, "AVC decode", "bad handle, unit or picture", kMpegErrorBadValue);
  }
  // Cleared before any decoding, so each later exit without a picture leaves the game's flag at 0.
  store_out(runtime, ctx.a3(), 0);
  if (!set->avc_unit) {
    ctx.v0() = static_cast<u32>(kMpegErrorNoAccessUnit);
    return;
  }
  // The unit leaves the set before it is sent, so it is decoded at most once. Another call without
  // a new take answers kMpegErrorNoAccessUnit, even when the decoder refused this one.
  const AccessUnit unit = std::move(*set->avc_unit);
  set->avc_unit.reset();
  if (!set->avc->send(unit.bytes)) return refuse(ctx, "AVC decode", "the unit was refused", kMpegErrorDecode);
  DecodedPicture decoded;
  // No picture is not an error: H.264 pictures can be held back for reordering. The call then
  // succeeds with the flag still 0.
  if (set->avc->receive(decoded)) {
    if (!store_picture(runtime, *picture, decoded, unit.pts)) {
      return refuse(ctx, "AVC decode", "the picture's size is not the buffer's", kMpegErrorDecode);
    }
    store_out(runtime, ctx.a3(), 1);
  }
  ctx.v0() = 0;
}

void mpeg_avc_decode_stop(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  const std::optional<Picture> picture = picture_at(runtime, ctx.a1());
  if (set == nullptr || !picture) return refuse(ctx, "AVC decode stop", "bad handle or picture", kMpegErrorBadValue);
  store_out(runtime, ctx.a2(), 0);
  // Draining starts once; each further call only collects one more held picture. The flag stays 0
  // when the decoder has none left, and mpeg_flush clears drained so that a later end drains
  // again.
  if (!set->drained) {
    set->avc->drain();
    set->drained = true;
  }
  DecodedPicture decoded;
  // No unit belongs to this call, so the picture is stored without a time stamp.
  if (set->avc->receive(decoded) && store_picture(runtime, *picture, decoded, kNoTimeStamp)) {
    store_out(runtime, ctx.a2(), 1);
  }
  ctx.v0() = 0;
}

// Drops pending video at each stage: in the decoder, in the set and in the demuxer, which also
// loses its sound units. The ring record is updated after the clear so that it reflects the
// emptied demuxer. The ATRAC decoder stays; a nonzero a3 at the next ATRAC decode replaces it.
void mpeg_flush(Runtime& runtime, AllegrexContext& ctx) {
  MpegDecoderSet* set = set_of_handle(runtime, ctx.a0());
  if (set == nullptr) return refuse(ctx, "flush", "bad handle", kMpegErrorBadValue);
  set->avc->flush();
  set->avc_unit.reset();
  set->demuxer.clear();
  set->drained = false;
  update_ring_record(runtime, *set);
  ctx.v0() = 0;
}

void mpeg_convert_strip(Runtime& runtime, AllegrexContext& ctx) {
  const std::optional<Picture> picture = picture_at(runtime, ctx.a1());
  const u32 output = ctx.a2();
  const i32 column = static_cast<i32>(ctx.a3()), width = static_cast<i32>(ctx.arg(4));
  // The strip must begin inside the picture but may run past its right edge: for a 480-wide
  // picture, column 448 with width 64 gives 32 picture columns and 32 black ones.
  if (set_of_handle(runtime, ctx.a0()) == nullptr || !picture || width <= 0 || width > 1024 || column < 0 ||
      column >= picture->width || output % 4 != 0) {
    return refuse(ctx, "convert", "bad handle, picture or strip", kMpegErrorBadValue);
  }
  const u64 bytes = static_cast<u64>(width) * picture->height * 4;
  // The pointer serves only as the range check for the whole strip; the pixels go in through
  // copy_in below.
  kelprun::u8* out = runtime.memory.host_pointer(output, bytes);
  if (out == nullptr) return refuse(ctx, "convert", "output outside memory", kMpegErrorBadValue);
  // Converting into host memory first keeps the source planes unchanged while they are read, even
  // if the output overlaps the picture buffer.
  std::vector<u32> strip(static_cast<std::size_t>(width) * picture->height);
  convert_strip(planes_of(runtime, *picture), column, width, strip);
  runtime.memory.copy_in(output, {reinterpret_cast<const kelprun::u8*>(strip.data()), bytes});
  ++mpeg_state().counters.strips;
  ctx.v0() = 0;
}

}  // namespace talvok
