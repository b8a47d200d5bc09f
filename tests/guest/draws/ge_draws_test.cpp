// A display list of 3D and 2D draws written by a guest program and run by the GE on the booted
// kernel: the frame's draw records against a reference computed here in double precision, and
// on a frame that is not drawn only the addresses' advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "ge_draws.h"
#include "ge_draws_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_state.h"

namespace {

using kelprun::u32;
using talvok::DrawRecord;
using talvok::DrawState;
using talvok::DrawVertex;

// Everything a test looks at after a run, held as copies because run_draws resets the GPU state
// before it returns. `result` holds the five words the guest program puts, in its order.
struct DrawRun {
  std::string stop_reason;
  std::array<u32, 5> result{};
  std::vector<DrawRecord> records;
  std::vector<DrawState> states;
  talvok::GeMatrices matrices;
  u32 vertex_address = 0, index_address = 0;
  std::map<std::string, kelprun::u64> not_drawn;
  kelprun::u64 primitives = 0;
};

// Runs the guest program once with the frame drawn or not. The GPU state is reset before and
// after, so neither test sees what the other left. The last callback copies out the records,
// states, matrices and addresses while they still exist.
DrawRun run_draws(bool drawn) {
  talvok::reset_gpu_state();
  DrawRun out;
  const auto run = test_support::run_booted(
      ge_draws_program(),
      [&](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        talvok::gpu_state().frame.render_this_frame = drawn;
      },
      10000000,
      [&](kelprun::Runtime&) {
        const talvok::GpuState& g = talvok::gpu_state();
        const auto& draws = g.draw.lists.draws;
        out.records.assign(draws.begin(), draws.end());
        out.states = g.draw.lists.states;
        out.matrices = g.matrices;
        out.vertex_address = g.addresses.vertex_address;
        out.index_address = g.addresses.index_address;
        out.not_drawn = g.statistics.not_drawn;
        out.primitives = g.statistics.primitives;
      });
  out.stop_reason = run.stop_reason;
  // The smaller size guards against a program that stopped early: words it did not put stay zero.
  // Zero also means success in some of them, so the tests check stop_reason first.
  std::memcpy(out.result.data(), run.result.data(), std::min(run.result.size(), sizeof out.result));
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

// ---- The reference, in double precision from the scene's own numbers.

using D3 = std::array<double, 3>;

// A clip-space vertex: x, y, z, w, then u, v and colour r, g, b, a.
using Clip = std::array<double, 10>;

// Multiplies a row vector by a 4x3 matrix: three floats for each axis, then the translation in
// m[9] to m[11]. The second bone takes (1, 0, 0) to (-0.25, 1, 0.5).
D3 point(const float* m, const D3& p) {
  return {p[0] * m[0] + p[1] * m[3] + p[2] * m[6] + m[9], p[0] * m[1] + p[1] * m[4] + p[2] * m[7] + m[10],
          p[0] * m[2] + p[1] * m[5] + p[2] * m[8] + m[11]};
}
// As point() but without the translation, which must not move a normal. The length isn't restored
// here; lit() does that.
D3 direction(const float* m, const D3& p) {
  return {p[0] * m[0] + p[1] * m[3] + p[2] * m[6], p[0] * m[1] + p[1] * m[4] + p[2] * m[7],
          p[0] * m[2] + p[1] * m[5] + p[2] * m[8]};
}
double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A zero vector comes back unchanged instead of being divided by zero.
D3 unit(const D3& v) {
  const double l = std::sqrt(dot(v, v));
  return l > 0 ? D3{v[0] / l, v[1] / l, v[2] / l} : v;
}
// Channel 0 is the lowest byte, red: 0x102030 gives 48 for c = 0. Values stay in the range 0 to
// 255.
double channel(u32 colour, int c) { return static_cast<double>((colour >> (8 * c)) & 0xFF); }

// World position to clip space through the view and the projection.
Clip project(const D3& world) {
  // The projection has -1 in p[11] and 0 in p[15], so w is the distance in front of the eye. The
  // world origin becomes (0, -0.25, -3) in view space, then z = 4.5 - 2.5 = 2 and w = 3. Texture
  // coordinates and colour stay zero for the caller to fill.
  const D3 v = point(ge_draws_view, world);
  const float* p = ge_draws_projection;
  Clip c{};
  for (int k = 0; k < 4; ++k) c[k] = v[0] * p[k] + v[1] * p[4 + k] + v[2] * p[8 + k] + p[12 + k];
  return c;
}

// The strip's lighting: emissive and ambient, a directional light and an attenuated point light.
std::array<double, 4> lit(const D3& world, const D3& world_normal) {
  std::array<double, 4> out;
  for (int c = 0; c < 3; ++c) {
    // Red, for example, starts at 10 + 64 * 40 / 255, about 20.04, before either light is added.
    out[c] = channel(ge_draws_material_emissive, c) +
             channel(ge_draws_ambient_light, c) * channel(ge_draws_material_ambient, c) / 255;
  }
  // Alpha comes from the ambient terms alone, 255 * 200 / 255 = 200; the lights below add to the
  // three colour channels and leave it.
  out[3] = ge_draws_ambient_alpha * static_cast<double>(ge_draws_material_alpha) / 255;
  const D3 n = unit(world_normal);
  for (int i = 0; i < 2; ++i) {
    // For the directional light this vector is the same at every vertex and the factor stays 1.
    D3 l = {ge_draws_light_direction[0], ge_draws_light_direction[1], ge_draws_light_direction[2]};
    double factor = 1;
    if (i == 1) {
      // The point light's vector runs from the vertex to the light. Its length is taken before
      // unit() removes it, because the attenuation needs the distance.
      l = {ge_draws_point_light[0] - world[0], ge_draws_point_light[1] - world[1], ge_draws_point_light[2] - world[2]};
      const double d = std::sqrt(dot(l, l));
      const float* k = ge_draws_point_attenuation;
      // At distance 2 the divisor is 0.5 + 0.5 + 0.5, a factor of about 0.67. Very close to the
      // light the quotient would approach 2, so it is clamped to 1.
      factor = std::clamp(1 / (k[0] + k[1] * d + k[2] * d * d), 0.0, 1.0);
    }
    // A surface turned away from the light gets no diffuse part, but the light's ambient part is
    // still added below.
    const double n_dot_l = std::max(0.0, dot(unit(l), n));
    for (int c = 0; c < 3; ++c) {
      out[c] += (channel(ge_draws_light_diffuse[i], c) / 255 * channel(ge_draws_material_diffuse, c) * n_dot_l +
                 channel(ge_draws_light_ambient[i], c) / 255 * channel(ge_draws_material_ambient, c)) *
                factor;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = std::min(out[c], 255.0);
  return out;
}

// Decodes, skins, lights and projects one strip vertex. Positions are divided by 32768, normals by
// 127 and weights by 128, so -16384 reads as -0.5 and the weights 96 and 32 as 0.75 and 0.25. Each
// vertex's weights add up to 1.
Clip strip_vertex(u32 i) {
  const GeDrawsStripVertex& s = ge_draws_strip[i];
  const D3 p = {s.position[0] / 32768.0, s.position[1] / 32768.0, s.position[2] / 32768.0};
  const D3 n = {s.normal[0] / 127.0, s.normal[1] / 127.0, s.normal[2] / 127.0};
  D3 skinned{}, skinned_normal{};
  for (int b = 0; b < 2; ++b) {
    const double w = s.weights[b] / 128.0;
    if (w == 0) continue;
    const D3 bp = point(ge_draws_bones[b], p), bn = direction(ge_draws_bones[b], n);
    for (int k = 0; k < 3; ++k) {
      // Each bone transforms the original vertex and the results are blended by weight; the world
      // matrix is applied afterwards, to the blended sum.
      skinned[k] += bp[k] * w;
      skinned_normal[k] += bn[k] * w;
    }
  }
  const D3 world = point(ge_draws_world, skinned);
  Clip c = project(world);
  const std::array<double, 4> colour = lit(world, direction(ge_draws_world, skinned_normal));
  // Colour occupies slots 6 to 9; u and v in slots 4 and 5 remain zero, as the strip has no
  // texture coordinates.
  std::copy(colour.begin(), colour.end(), c.begin() + 6);
  return c;
}

// Takes the position unscaled and without bones, and the colour as given, for the fan and the
// separate triangles.
Clip float_vertex(const float* position, std::array<double, 4> colour) {
  Clip c = project(point(ge_draws_world, {position[0], position[1], position[2]}));
  std::copy(colour.begin(), colour.end(), c.begin() + 6);
  return c;
}

// Clip space to the screen, at render scale 1.
std::array<double, 10> screen(const Clip& c) {
  // Callers must clip first: with this projection the near plane keeps w at 1 or more, so the
  // division is defined. Slot 3 then holds 1/w in place of w.
  const double q = 1 / c[3];
  std::array<double, 10> s = c;
  // The offset is in sixteenths, so x = 0 lands at 2048 - 1808 / 16 = 1935. The y scale is
  // negative, which turns clip space's upward y into the screen's downward one.
  s[0] = c[0] * q * ge_draws_viewport_scale[0] + ge_draws_viewport_centre[0] - ge_draws_screen_offset[0] / 16.0;
  s[1] = c[1] * q * ge_draws_viewport_scale[1] + ge_draws_viewport_centre[1] - ge_draws_screen_offset[1] / 16.0;
  s[2] = c[2] * q * ge_draws_viewport_scale[2] + ge_draws_viewport_centre[2];
  s[3] = q;
  return s;
}

// One expected record: three screen vertices with 1/w in slot 3, and the position of its draw in
// the list, 0 to 4, as the state index.
struct Expected {
  std::array<std::array<double, 10>, 3> v;
  u32 state;
};

// A clipped triangle's screen triangles, with the back faces dropped while `cull` is on.
void triangle(std::vector<Expected>& out, u32 state, Clip a, Clip b, Clip c, bool cull) {
  // Walks the three edges and keeps the part where z + w is not negative, the near side's limit.
  // One vertex behind the plane leaves four corners, two behind leave three, and all three behind
  // leave none.
  std::vector<Clip> in = {a, b, c}, kept;
  for (int e = 0; e < 3; ++e) {
    const Clip& s = in[e];
    const Clip& t = in[(e + 1) % 3];
    const double ds = s[2] + s[3], dt = t[2] + t[3];
    // The start of the edge goes in before any crossing point, which keeps the corners in order
    // around the polygon.
    if (ds >= 0) kept.push_back(s);
    if ((ds >= 0) != (dt >= 0)) {
      // The distances have different signs here, so the divisor isn't zero. For ds = -1.25 and dt
      // = 5, f is 0.2. All ten values are interpolated, colour included, before the division by w.
      const double f = ds / (ds - dt);
      Clip m;
      for (int k = 0; k < 10; ++k) m[k] = s[k] + f * (t[k] - s[k]);
      kept.push_back(m);
    }
  }
  // Splits the polygon into a fan around its first corner: four corners give two triangles, and an
  // empty polygon gives none.
  for (size_t k = 2; k < kept.size(); ++k) {
    std::array<std::array<double, 10>, 3> v = {screen(kept[0]), screen(kept[k - 1]), screen(kept[k])};
    // Twice the signed area on the screen, where y grows downwards.
    const double area = (v[2][1] - v[0][1]) * (v[1][0] - v[0][0]) - (v[1][1] - v[0][1]) * (v[2][0] - v[0][0]);
    if (cull && area < 0) continue;
    // Recorded triangles end up with an area that isn't negative. The cull test has to come before
    // this swap, which removes the sign it depends on.
    if (area < 0) std::swap(v[1], v[2]);
    out.push_back({v, state});
  }
}

// Builds the expected records in the order test_main issues its draws, since the test compares
// them by index. The numbers 0 to 4 passed on are the draws' state indices.
std::vector<Expected> reference() {
  std::vector<Expected> out;
  std::vector<Clip> strip;
  for (const uint16_t i : ge_draws_strip_indices) strip.push_back(strip_vertex(i));
  for (u32 j = 2; j < GE_DRAWS_STRIP_INDICES; ++j) {
    if (j % 2 == 0) {
      triangle(out, 0, strip[j - 2], strip[j - 1], strip[j], false);
    } else {
      // Odd triangles swap their first two vertices to keep the strip's winding: j = 3 uses 2, 1,
      // 3. The order matters because records are compared vertex by vertex.
      triangle(out, 0, strip[j - 1], strip[j - 2], strip[j], false);
    }
  }
  std::vector<Clip> fan;
  for (const GeDrawsFanVertex& f : ge_draws_fan) {
    const u32 c = talvok::expand_color16(talvok::kFormat5650, f.colour);
    fan.push_back(float_vertex(f.position, {channel(c, 0), channel(c, 1), channel(c, 2), channel(c, 3)}));
  }
  for (u32 k = 2; k < GE_DRAWS_FAN_VERTICES; ++k) triangle(out, 1, fan[0], fan[k - 1], fan[k], false);
  // Two vertices make one rectangle: i = 1 takes vertices 0 and 1, i = 3 takes 2 and 3.
  for (u32 i = 1; i < GE_DRAWS_RECTANGLE_VERTICES; i += 2) {
    Expected r{{}, 2};
    for (u32 k = 0; k < 2; ++k) {
      const GeDrawsRectangleVertex& v = ge_draws_rectangles[i - 1 + k];
      // Through-mode positions are already screen coordinates, so they skip the matrices, clipping
      // and viewport, and 1/w is 1. The cast through uint16_t gives z its unsigned reading.
      r.v[k] = {static_cast<double>(v.position[0]), static_cast<double>(v.position[1]),
                static_cast<double>(static_cast<uint16_t>(v.position[2])), 1.0, static_cast<double>(v.uv[0]),
                static_cast<double>(v.uv[1]), channel(v.colour, 0), channel(v.colour, 1), channel(v.colour, 2),
                channel(v.colour, 3)};
    }
    // A rectangle has no third corner; that slot is expected to be zero apart from its 1/w.
    r.v[2][3] = 1;
    out.push_back(r);
  }
  // Without a vertex colour and with lighting off the colour is the material ambient.
  const std::array<double, 4> ambient = {channel(ge_draws_material_ambient, 0), channel(ge_draws_material_ambient, 1),
                                         channel(ge_draws_material_ambient, 2),
                                         static_cast<double>(ge_draws_material_alpha)};
  // The first vertex lies 0.5 in front of the eye, nearer than the near plane at 1, so clipping
  // leaves four corners and two records.
  triangle(out, 3, float_vertex(ge_draws_near_triangle[0], ambient), float_vertex(ge_draws_near_triangle[1], ambient),
           float_vertex(ge_draws_near_triangle[2], ambient), false);
  // Cull face 1 keeps the triangles of positive area; this one has a negative one.
  triangle(out, 4, float_vertex(ge_draws_culled_triangle[0], ambient),
           float_vertex(ge_draws_culled_triangle[1], ambient), float_vertex(ge_draws_culled_triangle[2], ambient),
           true);
  return out;
}

void expect_vertex(const DrawVertex& v, const std::array<double, 10>& e) {
  EXPECT_NEAR(v.x, e[0], 1e-3);
  EXPECT_NEAR(v.y, e[1], 1e-3);
  // Depth runs into the tens of thousands, so its tolerance grows with the value: about 0.33 at
  // 32768.
  EXPECT_NEAR(v.z, e[2], 1e-5 * std::max(1.0, std::fabs(e[2])));
  EXPECT_NEAR(v.q, e[3], 1e-6);
  EXPECT_NEAR(v.u, e[4], 1e-4);
  EXPECT_NEAR(v.v, e[5], 1e-4);
  // Indexing from r relies on r, g, b and a being adjacent floats in DrawVertex.
  for (int c = 0; c < 4; ++c) EXPECT_NEAR((&v.r)[c], e[6 + c], 1e-2) << "channel " << c;
  EXPECT_EQ(v.stage, (std::array<float, 4>{}));
}

TEST(GeDraws, RecordsMatchTheReference) {
  const DrawRun r = run_draws(true);
  ASSERT_EQ(r.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(r.result[0], 0u) << "the list fits";
  EXPECT_EQ(r.result[3], 0u) << "enqueued";

  const talvok::GeMatrices& m = r.matrices;
  // Exact equality is meant: the scene's floats fit in the 24 bits a command carries, so the
  // upload loses nothing.
  EXPECT_TRUE(std::equal(m.world_matrix.begin(), m.world_matrix.end(), ge_draws_world));
  EXPECT_TRUE(std::equal(m.view_matrix.begin(), m.view_matrix.end(), ge_draws_view));
  EXPECT_TRUE(std::equal(m.projection_matrix.begin(), m.projection_matrix.end(), ge_draws_projection));
  EXPECT_TRUE(std::equal(m.bone_matrices.begin(), m.bone_matrices.begin() + 24, &ge_draws_bones[0][0]));

  const std::vector<Expected> expected = reference();
  // Strip of 6: 4; fan of 5: 3; 4 rectangle vertices: 2; the near-plane triangle: 2; culled: 0.
  ASSERT_EQ(expected.size(), 11u);
  // Stops here on a different count, as the loop below indexes both lists together.
  ASSERT_EQ(r.records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const DrawRecord& record = r.records[i];
    EXPECT_EQ(record.state_index, expected[i].state);
    EXPECT_EQ(record.rectangle, expected[i].state == 2 ? 1 : 0);
    for (int k = 0; k < 3; ++k) expect_vertex(record.vertices[k], expected[i].v[k]);
  }

  ASSERT_EQ(r.states.size(), 5u) << "the culled draw keeps its state";
  for (u32 i = 0; i < r.states.size(); ++i) {
    SCOPED_TRACE(i);
    // The rectangles, state 2, are the one through-mode draw and so the one without perspective.
    EXPECT_EQ(r.states[i].flags.perspective, i == 2 ? 0 : 1);
    // The list gives the depth buffer as an offset, 0x88000; the state holds it within video
    // memory, 0x04088000.
    EXPECT_EQ(r.states[i].target.depth_address, static_cast<kelprun::i32>(0x04000000u | GE_DRAWS_DEPTH_ADDRESS));
  }
  // The GE must stop where the program computed: 12 bytes past the first index, and just past the
  // culled triangle's last vertex.
  EXPECT_EQ(r.index_address, r.result[1]);
  EXPECT_EQ(r.vertex_address, r.result[2]);
  EXPECT_TRUE(r.not_drawn.empty());
  // Counts the draws issued, not the triangles, so the culled one is included.
  EXPECT_EQ(r.primitives, 5u);
}

// The program computes its end addresses without knowing whether the frame is drawn, so the same
// two comparisons hold here. Skipping a frame must leave no records, states or primitive count,
// and must not list the draws under not_drawn either.
TEST(GeDraws, AFrameNotDrawnOnlyAdvancesTheAddresses) {
  const DrawRun r = run_draws(false);
  ASSERT_EQ(r.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_TRUE(r.records.empty());
  EXPECT_TRUE(r.states.empty());
  EXPECT_TRUE(r.not_drawn.empty());
  EXPECT_EQ(r.primitives, 0u);
  EXPECT_EQ(r.index_address, r.result[1]);
  EXPECT_EQ(r.vertex_address, r.result[2]);
}

}  // namespace
