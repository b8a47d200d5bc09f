// The game's own menu music for the online screens: its ATRAC3 ".sgb" file decoded whole.
#include <algorithm>

#include "talvok/atrac/decoder.h"
#include "talvok/bgm/online_music.h"

namespace talvok {

namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u16 kFormatAtrac3 = 0x0270;
// What the decoder of the game's music skips at the start besides the file's own count.
constexpr kelprun::i64 kDecoderDelay = 69;

// Little-endian and without a bounds check; callers make sure that the bytes exist.
u16 read16(std::span<const u8> b, u64 at) { return static_cast<u16>(b[at] | (b[at + 1] << 8)); }
u32 read32(std::span<const u8> b, u64 at) { return read16(b, at) | (static_cast<u32>(read16(b, at + 2)) << 16); }

// What walk_chunks gathers from the file: stream format, leading samples to skip, loop, and place
// of the audio. A loop start of -1 means the file names none, and loop_end is exclusive.
struct SgbLayout {
  u32 channels = 0;
  u32 block = 0;
  std::vector<u8> extra;
  kelprun::i64 skip = 0;
  kelprun::i64 loop_start = -1, loop_end = -1;
  u64 data = 0, data_size = 0;
  bool has_data = false;
};

bool walk_chunks(std::span<const u8> bytes, SgbLayout& l, std::string& error) {
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
  u64 at = 12;
  while (at + 8 <= bytes.size()) {
    const u32 id = read32(bytes, at);
    const u64 size = read32(bytes, at + 4);
    const u64 body = at + 8;
    // A chunk that runs past the file ends the walk without an error; decode_sgb then rejects the
    // file if no data chunk was found.
    if (body + size > bytes.size()) return true;
    // 18 bytes reach through the field that counts the extra bytes, so all reads below stay in the
    // chunk.
    if (id == 0x20746D66 && size > 17) {  // "fmt "
      const u16 tag = read16(bytes, body);
      if (tag != kFormatAtrac3) {
        error = "not ATRAC3 (format " + std::to_string(tag) + ")";
        return false;
      }
      l.channels = read16(bytes, body + 2);
      l.block = read16(bytes, body + 12);
      const u64 extra = read16(bytes, body + 16);
      l.extra.clear();
      if (18 + extra <= size) l.extra.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body + 18),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(body + 18 + extra));
    } else if (id == 0x74636166 && size > 7) {  // "fact"
      l.skip = read32(bytes, body + 4);
    } else if (id == 0x6C706D73 && size > 59 && read32(bytes, body + 28) > 0) {  // "smpl"
      l.loop_start = read32(bytes, body + 44);
      // The stored end is the last frame played, so one is added to make it exclusive.
      l.loop_end = static_cast<kelprun::i64>(read32(bytes, body + 48)) + 1;
    } else if (id == 0x61746164) {  // "data"
      l.data = body;
      l.data_size = size;
      l.has_data = true;
      // The walk stops here, so format, skip and loop count only when their chunks come before the
      // data.
      return true;
    }
    // Chunks are padded to even sizes: a body of 5 bytes takes 6.
    at = body + size + (size & 1);
  }
  return true;
}

}  // namespace

// Decodes the whole file into interleaved 16-bit stereo with loop points inside the decoded range.
// False comes with a reason in `error`.
bool decode_sgb(std::span<const u8> bytes, SgbMusic& music, std::string& error) {
  music = SgbMusic{};
  if (bytes.size() < 12 || read32(bytes, 0) != 0x46464952 || read32(bytes, 8) != 0x45564157) {
    error = "not a RIFF WAVE";
    return false;
  }
  if (bytes.size() < 20 || static_cast<u64>(read32(bytes, 16)) + 20 > bytes.size()) {
    error = "no fmt or data chunk";
    return false;
  }
  SgbLayout l;
  if (!walk_chunks(bytes, l, error)) return false;
  if ((l.channels != 1 && l.channels != 2) || l.block == 0 || !l.has_data) {
    error = "no fmt or data chunk";
    return false;
  }
  DecoderParams params;
  params.codec = kCodecAtrac3;
  params.channels = static_cast<kelprun::i32>(l.channels);
  params.bytes_per_frame = l.block;
  const std::unique_ptr<Decoder> decoder = create_libav_atrac3_decoder(params, l.extra);
  if (!decoder) {
    error = "the ATRAC3 decoder could not be made";
    return false;
  }
  // The 64 zero bytes lie behind the block and outside the span given to the decoder; libav
  // decoders may read a little past their input.
  std::vector<u8> block(l.block + 64, 0);
  // Takes whole blocks only; a shorter rest at the end is dropped.
  for (u64 at = l.data; at + l.block <= l.data + l.data_size; at += l.block) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), l.block, block.begin());
    const int samples = decoder->decode(std::span<const u8>(block.data(), l.block));
    const int count = std::min(samples, 1024);
    // A block that yields no samples adds nothing, and decoding goes on with the next.
    if (count <= 0) continue;
    // The limit is in bytes, hence two samples per frame and two bytes per sample, and it is
    // tested before the buffer grows.
    if ((music.samples.size() + 2 * static_cast<u64>(count)) * 2 > kLargestSgbMusic) {
      music = SgbMusic{};
      error = "too long";
      return false;
    }
    const float* left = decoder->plane(0);
    // Mono is doubled by using plane 0 for both sides.
    const float* second = decoder->plane(l.channels == 2 ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      music.samples.push_back(static_cast<kelprun::i16>(std::clamp(left[i], -1.0f, 1.0f) * 32767));
      music.samples.push_back(static_cast<kelprun::i16>(std::clamp(second[i], -1.0f, 1.0f) * 32767));
    }
  }
  const auto frames = static_cast<kelprun::i64>(music.samples.size() / 2);
  // A file skip of 1024 starts playback at frame 1093, or at the end if fewer frames were decoded.
  music.start_frame = std::min(frames, l.skip + kDecoderDelay);
  music.loop_start = l.loop_start;
  music.loop_end = std::min(l.loop_end, frames);
  // Without a usable loop, everything after the start skip repeats.
  if (music.loop_start < 0 || music.loop_start >= music.loop_end) {
    music.loop_start = music.start_frame;
    music.loop_end = frames;
  }
  if (frames == 0) error = "no frames decoded";
  return frames > 0;
}

}  // namespace talvok
