#pragma once
#include <vector>

#include "talvok/gpu/draw_list.h"

namespace talvok::raster_test {

// Host-made colour and depth buffers with a DrawState aimed at them, and vertex helpers.
struct Target {
  Target(int format, int width, int height, int depth_stride = -1);

  DrawState state;  // scissor the whole target, writes on, nothing else
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;

  kelprun::u32 pixel16(int x, int y) const;
  kelprun::u32 pixel32(int x, int y) const;
  kelprun::u16 depth_at(int x, int y) const { return depth[static_cast<std::size_t>(y) * state.target.depth_stride + x]; }
  // The number of pixels whose value differs from `background` (16-bit formats).
  int pixels_not(kelprun::u32 background) const;
};

DrawVertex vertex(float x, float y, float z = 0, float r = 255, float g = 255, float b = 255, float a = 255);
DrawVertex textured_vertex(float x, float y, float u, float v, float q = 1, float z = 0);

DrawRecord triangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, kelprun::u32 state = 0);
DrawRecord rectangle(const DrawVertex& v0, const DrawVertex& v1, kelprun::u32 state = 0);

// Draws one record over every band of its target, on this thread.
void draw(const DrawState& s, const DrawRecord& record);

}  // namespace talvok::raster_test
