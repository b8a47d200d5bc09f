// Primitive assembly: record counts per primitive type, near-plane clipping, culling, screen
// mapping and the drop of non-finite vertices.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shared/ge_commands.h"
#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {
namespace {

// With the defaults z = 0 and w = 1 a vertex lies in front of the near plane (z + w = 1) and the
// divide by w changes nothing, so a test names only the values it is about.
ClipVertex at(float x, float y, float z = 0, float w = 1) {
  ClipVertex v;
  v.x = x, v.y = y, v.z = z, v.w = w;
  return v;
}

// A unit mapping: clip x and y are pixels.
ScreenMapping unit_mapping() {
  ScreenMapping m;
  m.scale_x = m.scale_y = m.scale_z = 1;
  return m;
}

struct CountCase {
  const char* name;
  u32 primitive;
  u32 vertices;
  u32 records;
};

// Five vertices leave a remainder in each list type: triangles take 3 and drop 2, rectangles take
// two pairs and drop 1. A strip or fan gives one triangle for each vertex after the second, 5 - 2
// = 3, and a strip of 2 gives none.
const CountCase kCounts[] = {
    {"StripOf5", GE_PRIM_TRIANGLE_STRIP, 5, 3}, {"FanOf5", GE_PRIM_TRIANGLE_FAN, 5, 3},
    {"ListOf5", GE_PRIM_TRIANGLES, 5, 1},       {"RectanglesOf5", GE_PRIM_RECTANGLES, 5, 2},
    {"StripOf2", GE_PRIM_TRIANGLE_STRIP, 2, 0},
};

class Counts : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counts, RecordsPerPrimitive) {
  const CountCase& c = GetParam();
  std::vector<ClipVertex> v;
  // The points zigzag, x going 0, 10, 0 while y grows by 10, so no triangle is degenerate and the
  // raw winding alternates along the strip and the fan. The winding check below therefore fails if
  // the assembly stores vertices just as they came.
  for (u32 i = 0; i < c.vertices; ++i) v.push_back(at(static_cast<float>(i % 2) * 10, static_cast<float>(i) * 10));
  DrawList list;
  const ScreenMapping m = unit_mapping();
  // State index 7 has to come back in each record. The empty culling value keeps both windings, so
  // the count depends on the primitive type alone.
  RecordSink sink{list, 7, m, {}, false};
  assemble_strip_triangles(sink, c.primitive, v);
  ASSERT_EQ(list.size(), c.records);
  for (const DrawRecord& r : list) {
    EXPECT_EQ(r.state_index, 7u);
    EXPECT_EQ(r.rectangle, c.primitive == GE_PRIM_RECTANGLES ? 1 : 0);
    if (r.rectangle != 0) {
      // A rectangle record is described by its first two vertices. The third still has to hold
      // these fixed values, not leftovers.
      EXPECT_EQ(r.vertices[2].q, 1.0f);
      EXPECT_EQ(r.vertices[2].x, 0.0f);
      EXPECT_EQ(r.vertices[2].a, 0.0f);
    } else {
      const auto& a = r.vertices[0];
      const auto& b = r.vertices[1];
      const auto& d = r.vertices[2];
      // This is twice the signed area. For (0,0) (10,10) (0,20) it is 20 * 10 - 10 * 0 = 200; the
      // next strip triangle is -200 in its incoming order and must be stored turned round.
      EXPECT_GE((d.y - a.y) * (b.x - a.x) - (b.y - a.y) * (d.x - a.x), 0.0f) << "stored winding";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Counts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssembly, NearPlaneClip) {
  struct Case {
    int behind;
    u32 records;
  };
  // One vertex behind the plane leaves a quad, which takes two triangles; two behind leave one
  // smaller triangle; three leave nothing.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.behind);
    ClipVertex v[3] = {at(0, 0, 0, 1), at(1, 0, 0, 1), at(0, 1, 0, 1)};
    for (int i = 0; i < c.behind; ++i) v[i].z = -3;  // z + w < 0
    DrawList list;
    const ScreenMapping m = unit_mapping();
    RecordSink sink{list, 0, m, {}, false};
    emit_triangle(sink, v[0], v[1], v[2]);
    EXPECT_EQ(list.size(), c.records);
  }
}

TEST(DrawAssembly, CullingFollowsTheCullFaceAndClearMode) {
  // After mapping, (0,0) (10,0) (0,10) has s = 100 > 0; the other order s < 0.
  const ClipVertex a = at(0, 0), b = at(10, 0), c = at(0, 10);
  struct Case {
    bool culling_on, cull_face, clear;
    bool keep_positive, keep_negative;
  };
  // With culling on, cull_face 1 keeps the positive order and 0 keeps the negative one. A clear
  // ignores culling, and with culling off both orders stay.
  const Case cases[] = {
      {true, true, false, true, false},  {true, false, false, false, true},
      {true, true, true, true, true},    {false, false, false, true, true},
  };
  for (const Case& k : cases) {
    // The registers are global, so each case starts from a reset. They must be written before
    // draw_culling reads them for the sink.
    reset_gpu_state();
    gpu_state().registers.ge_registers[GE_CMD_CULLING_ON] = GE_COMMAND_WORD(GE_CMD_CULLING_ON, k.culling_on);
    gpu_state().registers.ge_registers[GE_CMD_CULL_FACE] = GE_COMMAND_WORD(GE_CMD_CULL_FACE, k.cull_face);
    DrawList list;
    const ScreenMapping m = unit_mapping();
    RecordSink sink{list, 0, m, draw_culling(k.clear), false};
    emit_triangle(sink, a, b, c);
    EXPECT_EQ(list.size(), k.keep_positive ? 1u : 0u);
    list.clear();
    emit_triangle(sink, a, c, b);
    EXPECT_EQ(list.size(), k.keep_negative ? 1u : 0u);
  }
  reset_gpu_state();
}

TEST(DrawAssembly, ScreenMappingAtRenderScale2) {
  reset_gpu_state();
  // A register takes the top 24 bits of a float, so the shift loses the low eight mantissa bits.
  // The values used here have short mantissas and stay exact.
  auto set_float = [](u32 n, float value) {
    gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, std::bit_cast<u32>(value) >> 8);
  };
  set_float(GE_CMD_VIEWPORT_SCALE_X, 240);
  set_float(GE_CMD_VIEWPORT_SCALE_X + 1, -136);
  set_float(GE_CMD_VIEWPORT_CENTRE_X, 2048);
  set_float(GE_CMD_VIEWPORT_CENTRE_X + 1, 2048);
  gpu_state().registers.ge_registers[GE_CMD_SCREEN_OFFSET_X] = GE_COMMAND_WORD(GE_CMD_SCREEN_OFFSET_X, 1808);
  gpu_state().registers.ge_registers[GE_CMD_SCREEN_OFFSET_Y] = GE_COMMAND_WORD(GE_CMD_SCREEN_OFFSET_Y, 1912);
  // The offsets count sixteenths of a pixel. For x, 0 / 2 * 240 + 2048 - 1808 / 16 = 1935, doubled
  // by the render scale to 3870; for y, 2048 - 119.5 = 1928.5, doubled to 3857. q is 1 / w = 1 /
  // 2.
  const DrawVertex v = screen_vertex(at(0, 0, 0, 2), false, screen_mapping(2));
  EXPECT_EQ(v.x, 3870.0f);
  EXPECT_EQ(v.y, 3857.0f);
  EXPECT_EQ(v.q, 0.5f);
  // With the flag true the position is already in pixels: viewport, offset and divide are skipped,
  // x and y are only multiplied by the render scale, z stays 30, and q is 1 although w is 5.
  const DrawVertex t = screen_vertex(at(10, 20, 30, 5), true, screen_mapping(2));
  EXPECT_EQ((std::array<float, 4>{t.x, t.y, t.z, t.q}), (std::array<float, 4>{20, 40, 30, 1}));
  reset_gpu_state();
}

TEST(DrawAssembly, NonFiniteVerticesAreDroppedAndCounted) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  DrawList list;
  const ScreenMapping m = unit_mapping();
  RecordSink sink{list, 0, m, {}, false};
  // One bad vertex drops its whole primitive and counts once, so two triangles and the rectangle
  // below make 3.
  emit_triangle(sink, at(nan, 0), at(1, 0), at(0, 1));
  emit_triangle(sink, at(0, 0), at(inf, 0), at(0, 1));
  // A 3D rectangle with w = 0 would get q = 1/0.
  const ClipVertex rect[2] = {at(0, 0, 0, 0), at(5, 5, 0, 1)};
  assemble_strip_triangles(sink, GE_PRIM_RECTANGLES, rect);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(sink.not_finite, 3u);
}

}  // namespace
}  // namespace talvok
