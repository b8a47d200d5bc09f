#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"

// The one texture encoder of the test files, written from the GE's memory layout: 16-bit
// pixels packed channel by channel from bit 0, and swizzled textures stored as 16-byte by
// 8-row blocks, block rows left to right.
namespace talvok::test {

// The GE's pixel formats (16-bit ones from 0, then 32-bit and the indexed ones).
enum PixelFormat : int { k5650 = 0, k5551 = 1, k4444 = 2, k8888 = 3, kIndex4 = 4, kIndex8 = 5 };


using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// The 16-bit pixel of colour `c` (0xAABBGGRR) in `format` (5650, 5551 or 4444).
inline u16 encode16(int format, u32 c) {
  const u32 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
  if (format == k5650) return static_cast<u16>((r >> 3) | (g >> 2) << 5 | (b >> 3) << 11);
  if (format == k5551) return static_cast<u16>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >> 7) << 15);
  return static_cast<u16>((r >> 4) | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12);
}

inline void put_le(std::vector<u8>& out, std::size_t at, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) out[at + i] = static_cast<u8>(value >> (8 * i));
}

inline std::vector<u8> swizzle(const std::vector<u8>& linear, u32 row_bytes, u32 rows) {
  std::vector<u8> out(linear.size());
  const u32 columns = row_bytes / 16;
  for (u32 y = 0; y < rows; ++y) {
    for (u32 column = 0; column < columns; ++column) {
      const std::size_t from = static_cast<std::size_t>(y) * row_bytes + column * 16;
      const std::size_t to = ((static_cast<std::size_t>(y / 8) * columns + column) * 8 + y % 8) * 16;
      std::copy_n(linear.begin() + static_cast<std::ptrdiff_t>(from), 16, out.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return out;
}

// A deterministic sequence of 32-bit values.
class Noise {
 public:
  explicit Noise(u32 seed) : state_(seed) {}
  u32 next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ ^ (state_ >> 15);
  }

 private:
  u32 state_;
};

}  // namespace talvok::test
