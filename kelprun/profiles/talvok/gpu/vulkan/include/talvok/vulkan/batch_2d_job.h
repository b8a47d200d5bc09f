#pragma once
#include <cstddef>

#include "kelprun/types.h"

// The 2D exact path's job records: one target's plain 2D draws as the CPU has prepared them
// (coverage of every triangle row and its interpolation weights), which the GPU fills exactly as
// the software rasterizer would. The renderer reads nothing else of the GE.
namespace talvok {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;

// `flags` bits of a 2D draw.
inline constexpr u32 kBatch2DClear = 1;
inline constexpr u32 kBatch2DTextured = 2;
inline constexpr u32 kBatch2DTextureAlpha = 4;
inline constexpr u32 kBatch2DDouble = 8;
inline constexpr u32 kBatch2DAlphaTest = 16;
inline constexpr u32 kBatch2DBlend = 32;
inline constexpr u32 kBatch2DWriteColour = 64;
inline constexpr u32 kBatch2DWriteAlpha = 128;
inline constexpr u32 kBatch2DClampU = 256;
inline constexpr u32 kBatch2DClampV = 512;

// One run of consecutive draws with the same draw state. Its first fifteen words are the 2D
// shaders' push block, the first two replaced there by the target's size.
struct Batch2DState {
  int reserved[2] = {0, 0};
  u32 flags = 0;
  int tex_function = 0;
  u32 env = 0;  // R | G << 8 | B << 16
  int alpha_function = 0;
  int alpha_reference = 0;
  int alpha_mask = 0;
  int blend_source = 0;
  int blend_destination = 0;
  int blend_equation = 0;
  u32 fixed_a = 0;  // R | G << 8 | B << 16
  u32 fixed_b = 0;
  int texture_width = 1;
  int texture_height = 1;
  int pad = 0;
  u64 texture = 0;  // the decoded 32-bit pixels, 0 when untextured
  int tex_w = 0;
  int tex_h = 0;
  int scissor_x1 = 0;  // inclusive
  int scissor_y1 = 0;
  int scissor_x2 = 0;
  int scissor_y2 = 0;
  u32 first_prim = 0;
  u32 prim_count = 0;
};
static_assert(sizeof(Batch2DState) == 104);
static_assert(offsetof(Batch2DState, texture) == 64);
inline constexpr std::size_t kBatch2DPushBytes = 60;

// One primitive, the shaders' `Primitive`. A triangle: `uv0` u0, v0, u1, v1; `uv1` u2, v2 and
// the x steps of weights 0 and 1; `ca`, `cb`, `cc` the vertex colours. A rectangle: `uv0` u and
// v at the first corner and that corner's x and y; `uv1` du per pixel along x, dv along y.
struct Batch2DPrim {
  float uv0[4] = {};
  float uv1[4] = {};
  float ca[4] = {};
  float cb[4] = {};
  float cc[4] = {};
  int box[4] = {};         // x1, y1, x2, y2, inclusive
  int flat_color[4] = {};  // R, G, B, A 0 to 255
  int kind[4] = {};        // 1 rectangle; 1 uniform colour; the first span (triangles); 0
};
static_assert(sizeof(Batch2DPrim) == 128);

// One row of a triangle's box: its covered columns (inclusive) and its first weight pair; an
// empty row is {1, 0, 0, 0}.
struct Batch2DSpan {
  int lo = 1;
  int hi = 0;
  u32 checkpoint = 0;
  int pad = 0;
};
static_assert(sizeof(Batch2DSpan) == 16);

// One target's batch. The weights are pairs (weight 0, weight 1) at a span's first pixel and
// every 16th after it; `weight_count` counts pairs.
struct Batch2DJob {
  int width = 0;  // the target's row length in pixels
  int height = 0;
  u16* pixels = nullptr;  // 5551, read before drawing and written after
  const Batch2DState* states = nullptr;
  u64 state_count = 0;
  const Batch2DPrim* prims = nullptr;
  u64 prim_count = 0;
  const Batch2DSpan* spans = nullptr;
  u64 span_count = 0;
  const float* weights = nullptr;
  u64 weight_count = 0;
};

}  // namespace talvok
