#pragma once
#include <cmath>

#include "kelprun/types.h"
#include "talvok/gpu/draw_list.h"

namespace talvok {

// The software rasterizer's per-pixel pipeline and the conversions every path shares: the
// one-pixel loop, the rectangles and the four- and eight-pixel spans all turn floats into
// integers through these, so the paths agree bit for bit and no conversion is out of range.
// The conversions have internal linkage: the span files are compiled for other instruction
// sets, and a shared out-of-line copy could carry those instructions into the scalar path.

// n / 255 to the nearest integer, for n >= 0.
static constexpr int div255(int n) { return (n + 127) / 255; }

// f limited to 0 to 255, plus 0.5, truncated; NaN gives 0.
static inline int clamp255(float f) {
  if (!(f > 0.0f)) return 0;  // also NaN
  if (f > 255.0f) f = 255.0f;
  return static_cast<int>(f + 0.5f);
}

// f limited to 0 to 65535, truncated; NaN gives 0.
static inline int clampz(float f) {
  if (!(f > 0.0f)) return 0;
  if (f > 65535.0f) f = 65535.0f;
  return static_cast<int>(f);
}

// A texel coordinate limited to +-2^24 (NaN 0), so that its integer forms stay in range.
static inline float clamp_texel_coordinate(float f) {
  constexpr float kLimit = 16777216.0f;
  if (!(f > -kLimit)) return f < 0.0f ? -kLimit : 0.0f;  // -inf or below, or NaN
  return f < kLimit ? f : kLimit;
}

// Depth and alpha tests: 0 never, 1 always, 2 ==, 3 !=, 4 <, 5 <=, 6 >, 7 and above >=.
static constexpr bool test_compare(int function, int value, int reference) {
  switch (function) {
    case 0: return false;
    case 1: return true;
    case 2: return value == reference;
    case 3: return value != reference;
    case 4: return value < reference;
    case 5: return value <= reference;
    case 6: return value > reference;
    default: return value >= reference;
  }
}

// The depth value at (x, y), or null when the draw has no depth buffer or the index passes the
// buffer's end (depth_stride x rows values): such a pixel gets no depth test and no depth write.
inline kelprun::u16* depth_pixel(const DrawState& s, int x, int y) {
  if (s.target.depth == nullptr) return nullptr;
  const long long index = static_cast<long long>(y) * s.target.depth_stride + x;
  if (index < 0 || index >= static_cast<long long>(s.target.depth_stride) * s.target.rows) return nullptr;
  return s.target.depth + index;
}

// A textured draw has texels to read; anything else is drawn untextured.
inline bool has_texels(const DrawState& s) {
  return s.flags.textured != 0 && s.texture.texels != nullptr && s.texture.texture_width > 0 &&
         s.texture.texture_height > 0 && s.texture.texture_scale > 0;
}

constexpr kelprun::u32 pack_rgba(int r, int g, int b, int a) {
  return static_cast<kelprun::u32>(r) | static_cast<kelprun::u32>(g) << 8 | static_cast<kelprun::u32>(b) << 16 |
         static_cast<kelprun::u32>(a) << 24;
}

// One channel of the general blend: source alpha, destination alpha, source and destination
// channel, and that channel of the fixed colours A and B; 0 to 255.
int blend_pixel(const DrawState& s, int source_alpha, int destination_alpha, int source, int destination,
                int fixed_a, int fixed_b);

// The target pixel at (x, y) as 32-bit colour, red in the low byte.
kelprun::u32 read_pixel(const DrawState& s, int x, int y);

// Stores a 32-bit colour at (x, y) in the target's format under the two write flags.
void store_pixel(const DrawState& s, int x, int y, kelprun::u32 colour, bool write_rgb, bool write_alpha);

// The texel at (u, v) after the texture scale, addressing and filter, red in the low byte.
kelprun::u32 sample_texture(const DrawState& s, float u, float v);

// The whole pipeline for one interpolated pixel: clear mode, depth test, texture, texture
// function, alpha test, depth write, blend and store, counted in this thread's counters.
void shade_pixel(const DrawState& s, int x, int y, int z, float u, float v, int r, int g, int b, int a);

}  // namespace talvok
