#pragma once
#include <cstddef>

#include "kelprun/types.h"

// The native path's job records: what the draw list's conversion hands the renderer for one
// colour and depth target. The renderer reads nothing else of the GE.
namespace talvok {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// One run of draws with the same draw state. `flags`: 1 clear, 2 textured, 4 texture alpha,
// 8 colour doubling, 16 alpha test, 32 bilinear on a 2D draw, 64 blend mode 1 or 2, 128
// blending, 256 framebuffer texture, 512 blend mode 2, 1024 key lighting, 2048 world lighting.
struct NativeDrawState {
  u32 flags = 0;
  int tex_function = 0;
  u32 env = 0;  // R | G << 8 | B << 16
  int alpha_function = 0;
  int alpha_reference = 0;
  int alpha_mask = 0;
  float key[4] = {1, 1, 1, 0};
  float shade[4] = {1, 1, 1, 0};
  float sun[4] = {0, 1, 0, 0};
  float ground[4] = {1, 1, 1, 0};
  float texture_size[2] = {1, 1};  // guest texels
  const u32* texture = nullptr;     // the decoded pixels, null when untextured
  int tex_w = 0;                    // the stored size
  int tex_h = 0;
  u8 transient = 0;
  u8 hd = 0;
  u32 fb_surface = 0;
  float texture_offset[2] = {0, 0};
  u32 bilinear = 0;
  u8 clamp_u = 0;
  u8 clamp_v = 0;
  u8 anisotropic_allowed = 0;
  int blend_mode = 0;
  int blend_source = 0;
  int blend_destination = 0;
  int blend_equation = 0;
  u32 fixed_colour = 0;  // R | G << 8 | B << 16
  u8 clear = 0;
  u8 depth_test = 0;
  u8 depth_write = 0;
  int depth_func = 0;
  u8 colour_write = 1;
  u8 alpha_write = 1;
  int scissor_x1 = 0;  // inclusive
  int scissor_y1 = 0;
  int scissor_x2 = 0;
  int scissor_y2 = 0;
  u32 first_vertex = 0;
  u32 vertex_count = 0;
};
static_assert(sizeof(NativeDrawState) == 192);
static_assert(offsetof(NativeDrawState, first_vertex) == 184);

// A triangle-list vertex in target pixels.
struct NativeVertex {
  float place[4] = {};    // x, y, z 0 to 65535, reciprocal w
  float texel[2] = {};    // u, v in texels
  float tint[4] = {};     // R, G, B, A 0 to 255
  float inside[4] = {};   // the texel clamp box: u min, v min, u max, v max
  float glow_in[4] = {};  // stage light data
  float world_in[4] = {};
};
static_assert(sizeof(NativeVertex) == 88);

// One target's draws. Surface ids of 0 mean the target is not kept on the GPU: the renderer
// takes it from the pixels and writes it back.
struct NativeFrameJob {
  int width = 0;  // the colour target's row length
  int height = 0;
  u16* colour_pixels = nullptr;
  u16* depth_pixels = nullptr;  // null: no depth buffer
  bool depth_written = false;
  u32 colour_surface = 0;
  u32 depth_surface = 0;
  bool colour_upload = false;
  bool depth_upload = false;
  bool colour_download = false;
  bool depth_download = false;
  const NativeDrawState* states = nullptr;
  u64 state_count = 0;
  const NativeVertex* vertices = nullptr;
  u64 vertex_count = 0;
};

}  // namespace talvok
