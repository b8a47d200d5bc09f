/*
 * Builds small host-memory targets and draw records for the rasterizer tests, and draws the
 * records without the thread pool. A Target owns its buffers, and its DrawState holds raw pointers
 * into them, so the state is usable only while the vectors keep their storage. The record helpers
 * copy their vertices, and draw walks the target in bands, passing the record's vertices to the
 * rectangle or the triangle routine.
 */
#include "raster_fixture.h"

#include <cstring>

#include "raster/soft_primitives.h"
#include "talvok/gpu/band_schedule.h"

namespace talvok::raster_test {

Target::Target(int format, int width, int height, int depth_stride) {
  const int bytes = format == 3 ? 4 : 2;
  colour.assign(static_cast<std::size_t>(width) * height * bytes, 0);
  // A negative stride means the depth buffer is as wide as the colour target; 0 leaves it empty
  // and the state's pointer null.
  const int ds = depth_stride < 0 ? width : depth_stride;
  depth.assign(static_cast<std::size_t>(ds) * height, 0);
  state.target.colour = colour.data();
  state.target.depth = ds > 0 ? depth.data() : nullptr;
  state.target.colour_stride = static_cast<kelprun::u32>(width);
  state.target.depth_stride = static_cast<kelprun::u32>(ds);
  state.target.format = format;
  state.target.rows = height;
  state.scissor = {0, 0, width - 1, height - 1};
}

kelprun::u32 Target::pixel16(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * state.target.colour_stride + x) * 2;
  // The low byte is stored first, so bytes 0x34 0x12 read as 0x1234.
  return colour[i] | colour[i + 1] << 8;
}

kelprun::u32 Target::pixel32(int x, int y) const {
  kelprun::u32 value;
  std::memcpy(&value, colour.data() + (static_cast<std::size_t>(y) * state.target.colour_stride + x) * 4, 4);
  return value;
}

int Target::pixels_not(kelprun::u32 background) const {
  int n = 0;
  for (int y = 0; y < state.target.rows; ++y) {
    for (int x = 0; x < static_cast<int>(state.target.colour_stride); ++x) n += pixel16(x, y) != background;
  }
  return n;
}

DrawVertex vertex(float x, float y, float z, float r, float g, float b, float a) {
  DrawVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.q = 1;
  v.r = r;
  v.g = g;
  v.b = b;
  v.a = a;
  return v;
}

DrawVertex textured_vertex(float x, float y, float u, float v, float q, float z) {
  DrawVertex out = vertex(x, y, z);
  out.u = u;
  out.v = v;
  out.q = q;
  return out;
}

DrawRecord triangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, kelprun::u32 state) {
  DrawRecord r;
  r.vertices = {v0, v1, v2};
  r.state_index = state;
  return r;
}

DrawRecord rectangle(const DrawVertex& v0, const DrawVertex& v1, kelprun::u32 state) {
  DrawRecord r;
  r.vertices = {v0, v1, DrawVertex{}};
  // A rectangle is drawn from two corners; the third vertex is filler.
  r.vertices[2].q = 1;
  r.state_index = state;
  r.rectangle = 1;
  return r;
}

void draw(const DrawState& s, const DrawRecord& record) {
  // The test on the band's first row lets a last, partly filled band through.
  for (int band = 0; band * kBandHeight < s.target.rows; ++band) {
    const auto& v = record.vertices;
    if (record.rectangle != 0) {
      soft_rectangle(s, v[0], v[1], band_rows(band));
    } else {
      soft_triangle(s, v[0], v[1], v[2], band_rows(band));
    }
  }
}

}  // namespace talvok::raster_test
