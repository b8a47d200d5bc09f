/*
 * Builds a big-endian motion bank: a 16-byte head, a table of motion offsets, then the motions.
 * write_mot reserves the table and fills an entry after write_motion has appended that motion and
 * returned where its header starts. Table offsets count from the start of the bank, but the
 * offsets inside a motion count from that motion's own header.
 */
#include "talvok/asset_writer/motion_writer.h"

#include <bit>

namespace talvok::asset_writer {

namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kHeaderBytes = 16;
constexpr u32 kTrackBytes = 32;

void be16(std::vector<u8>& out, std::size_t at, u32 value) {
  out[at] = static_cast<u8>(value >> 8);
  out[at + 1] = static_cast<u8>(value);
}
void be32(std::vector<u8>& out, std::size_t at, u32 value) {
  be16(out, at, value >> 16);
  be16(out, at + 2, value);
}
// Pads to a multiple of four, then adds zeroed space: size 10 with 8 bytes asked gives 12 + 8 =
// 20. Callers find the new block by subtracting its length from the new size.
void grow_aligned(std::vector<u8>& out, std::size_t bytes) { out.resize((out.size() + 3) / 4 * 4 + bytes, 0); }

std::size_t write_motion(std::vector<u8>& out, const MotMotionSpec& motion) {
  grow_aligned(out, kHeaderBytes);
  const std::size_t header = out.size() - kHeaderBytes;
  be16(out, header + 2, static_cast<u32>(motion.tracks.size()));
  be32(out, header + 4, kHeaderBytes);
  be32(out, header + 8, std::bit_cast<u32>(motion.blend_in));
  be32(out, header + 12, std::bit_cast<u32>(motion.end_time));
  out.resize(out.size() + kTrackBytes * motion.tracks.size(), 0);
  for (std::size_t i = 0; i < motion.tracks.size(); ++i) {
    const MotTrackSpec& track = motion.tracks[i];
    const std::size_t record = header + kHeaderBytes + kTrackBytes * i;
    // A key_count of zero or more overrides the stored count without changing how many times and
    // values are written.
    const int keys = track.key_count >= 0 ? track.key_count : static_cast<int>(track.times.size());
    be32(out, record, track.flags);
    be16(out, record + 4, static_cast<u16>(track.node));
    be16(out, record + 6, static_cast<u32>(keys));
    grow_aligned(out, 4 * track.times.size());
    const std::size_t times = out.size() - 4 * track.times.size();
    for (std::size_t k = 0; k < track.times.size(); ++k) be32(out, times + 4 * k, std::bit_cast<u32>(track.times[k]));
    // With the flag set a key spans 40 bytes, of which the first 8 hold the four halves and the
    // other 32 stay zero.
    const u32 stride = (track.flags & 0x4000000) != 0 ? 40 : 8;
    grow_aligned(out, stride * track.values.size());
    const std::size_t values = out.size() - stride * track.values.size();
    for (std::size_t k = 0; k < track.values.size(); ++k) {
      for (std::size_t c = 0; c < 4; ++c) be16(out, values + stride * k + 2 * c, float_half(track.values[k][c]));
    }
    be32(out, record + 16, static_cast<u32>(times - header));
    be32(out, record + 20, static_cast<u32>(values - header));
  }
  return header;
}

}  // namespace

// Keeps sign, exponent and the top seven mantissa bits by truncation: 1.5f is 0x3FC00000 and gives
// 0x3FC0.
u16 float_half(float value) { return static_cast<u16>(std::bit_cast<u32>(value) >> 16); }

std::vector<u8> write_mot(const MotBankSpec& bank) {
  const u32 count = static_cast<u32>(bank.motions.size());
  std::vector<u8> out(kHeaderBytes + 4 * count, 0);
  be16(out, 2, bank.converted);
  be16(out, 4, static_cast<u16>(bank.first));
  be16(out, 6, count);
  be32(out, 8, kHeaderBytes);
  for (u32 i = 0; i < count; ++i) {
    // An absent motion keeps its table slot with offset 0, so later motions keep their index.
    if (!bank.motions[i].present) continue;
    // write_motion may reallocate the vector, which is harmless as be32 indexes it only after the
    // argument is evaluated.
    be32(out, kHeaderBytes + 4 * i, static_cast<u32>(write_motion(out, bank.motions[i])));
  }
  grow_aligned(out, 0);
  return out;
}

}  // namespace talvok::asset_writer
