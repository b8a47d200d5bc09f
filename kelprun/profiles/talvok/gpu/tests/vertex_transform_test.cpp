// Transform and lighting: hand-worked cases, and a skinned lit vertex against a
// double-precision reference computed here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {
namespace {

// Stores the full command word, number and argument together, straight into the global GPU state
// the code under test reads.
void set(u32 n, u32 argument) { gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }
// A register argument has 24 bits, so the float loses its lowest 8 mantissa bits: 1.0f,
// 0x3F800000, is stored as 0x3F8000. Simple fractions such as 0.0625 survive exactly, which the
// comparisons rely on.
void set_float(u32 n, float value) { set(n, std::bit_cast<u32>(value) >> 8); }
u32 rgb(u32 r, u32 g, u32 b) { return r | g << 8 | b << 16; }

// Three rows of three and then the translation, so elements 9 to 11 move a point. The 4 x 4 form
// below has its translation in elements 12 to 14.
constexpr std::array<float, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr std::array<float, 16> kIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each test sets registers and matrices in the one global GPU state, then runs a vertex through
// the pipeline. The state is reset before and after, so neither an earlier test nor a later one
// sees these settings.
class Transform : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_gpu_state();
    GeMatrices& m = gpu_state().matrices;
    m.world_matrix = m.view_matrix = kIdentity;
    m.projection_matrix = kIdentity4;
    // With a scale of 1, texture coordinates depend only on the vertex and the texture size.
    set_float(GE_CMD_TEXTURE_SCALE_U, 1);
    set_float(GE_CMD_TEXTURE_SCALE_U + 1, 1);
  }
  void TearDown() override { reset_gpu_state(); }

  // A lit, colourless 3D vertex at `p` with normal `n`.
  ClipVertex lit(std::array<float, 3> p, std::array<float, 3> n, bool block = false) {
    set(GE_CMD_LIGHTING_ON, 1);
    // Float position and float normal with no colour field, so the material registers supply the
    // colours.
    const VertexFormat f = vertex_format(3u << 7 | 3u << 5);
    DecodedVertex d;
    d.x = p[0], d.y = p[1], d.z = p[2];
    d.nx = n[0], d.ny = n[1], d.nz = n[2];
    // Taken from the state as it stands at this call, so lights and material must be set before
    // lit() runs. It is a local that outlives the transform, which keeps the pointer given to the
    // pipeline valid.
    const LightBlock lights = light_block();
    VertexAccumulators acc;
    return transform_and_light(d, f, vertex_pipeline(block ? &lights : nullptr), acc);
  }

  // A white material with no ambient light: only the lights shine.
  void white_material() {
    set(GE_CMD_MATERIAL_DIFFUSE, rgb(255, 255, 255));
    set(GE_CMD_MATERIAL_AMBIENT, 0);
  }

  // Sets everything for light i except its ambient colour. On and type take one register per
  // light; position, attenuation and colour take three, so light 1's diffuse lies four past light
  // 0's ambient.
  void point_light(u32 i, std::array<float, 3> at, std::array<float, 3> k, u32 diffuse) {
    set(GE_CMD_LIGHT0_ON + i, 1);
    set(GE_CMD_LIGHT0_TYPE + i, 1 << 8);
    for (u32 c = 0; c < 3; ++c) {
      set_float(GE_CMD_LIGHT0_POSITION_X + 3 * i + c, at[c]);
      set_float(GE_CMD_LIGHT0_ATTENUATION_0 + 3 * i + c, k[c]);
    }
    set(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i + 1, diffuse);
  }
};

TEST_F(Transform, PointLightAttenuation) {
  white_material();
  // With all constants 0 the attenuation divisor is 0 at every distance. The light must then add
  // nothing, instead of an infinite factor clamped to 1.
  point_light(0, {0, 0, 2}, {0, 0, 0}, rgb(255, 255, 255));
  // Runs once with the lights read from registers and once from a prepared block; both ways must
  // give the same result.
  for (const bool block : {false, true}) {
    EXPECT_EQ(lit({0, 0, 0}, {0, 0, 1}, block).r, 0.0f) << "constants 0 give nothing";
  }
  point_light(0, {0, 0, 2}, {0.5f, 0, 0}, rgb(255, 255, 255));
  for (const bool block : {false, true}) {
    EXPECT_FLOAT_EQ(lit({0, 0, 0}, {0, 0, 1}, block).g, 255.0f) << "1 / 0.5 is clamped to 1";
  }
}

TEST_F(Transform, TwoFullLightsClampAtWhiteAndAlphaIsNotClamped) {
  white_material();
  set(GE_CMD_MATERIAL_ALPHA, 255);
  set(GE_CMD_AMBIENT_ALPHA, 255);
  point_light(0, {0, 0, 2}, {1, 0, 0}, rgb(255, 255, 255));
  point_light(1, {0, 0, 3}, {1, 0, 0}, rgb(255, 255, 255));
  for (const bool block : {false, true}) {
    // The normal is five units long and must be normalised before use. Each light faces the
    // surface and adds the full 255, so the sum of 510 has to clamp.
    const ClipVertex v = lit({0, 0, 0}, {0, 0, 5}, block);
    EXPECT_EQ(v.r, 255.0f);
    EXPECT_EQ(v.b, 255.0f);
    // Alpha takes no part in the light sum: it is ambient alpha times material alpha over 255,
    // here 255 * 255 / 255.
    EXPECT_EQ(v.a, 255.0f);
  }
}

TEST_F(Transform, LightingOffWithoutColourTakesTheMaterialAmbient) {
  set(GE_CMD_MATERIAL_AMBIENT, rgb(10, 20, 30));
  set(GE_CMD_MATERIAL_ALPHA, 40);
  const VertexFormat f = vertex_format(2u << 2 | 3u << 7);  // colour format 2 counts as none
  VertexAccumulators acc;
  // The default vertex also carries a colour, but with no colour field in the format the
  // material's ambient and alpha are used, unscaled by ambient light.
  const ClipVertex v = transform_and_light(DecodedVertex{}, f, vertex_pipeline(), acc);
  EXPECT_EQ((std::array<float, 4>{v.r, v.g, v.b, v.a}), (std::array<float, 4>{10, 20, 30, 40}));
}

TEST_F(Transform, TextureCoordinatesInTexels) {
  set(GE_CMD_TEXTURE_SIZE0, 8 | 7 << 8);  // 256 x 128
  // The size register holds powers of two, width in the low byte: 8 is 256 and 7 is 128. Half of
  // each gives 128 and 64.
  DecodedVertex d;
  d.u = 0.5f;
  d.v = 0.5f;
  VertexAccumulators acc;
  const ClipVertex v = transform_and_light(d, vertex_format(3 | 3u << 7), vertex_pipeline(), acc);
  EXPECT_EQ(v.u, 128.0f);
  EXPECT_EQ(v.v, 64.0f);
}

TEST_F(Transform, FieldOfViewOverrideScalesTheXAndYColumns) {
  std::array<float, 16>& p = gpu_state().matrices.projection_matrix;
  p = {1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.2f, -1, 0, 0, -0.2f, 0};
  // The factor is 1 / tan(30 degrees), about 1.732. Against the projection's own y scale of 2 that
  // is a ratio of 0.866.
  gpu_state().camera.focal_factor = 1.0f / std::tan(30.0f * 3.14159265f / 180);
  const DrawConstants c = light_constants();
  // x is scaled by the same ratio as y, from 1.5 to about 1.299, so the aspect ratio holds. The
  // depth terms checked below must not change.
  EXPECT_NEAR(c.projection[0] / 1.5f, 0.866f, 1e-3);
  EXPECT_NEAR(c.projection[5] / 2.0f, 0.866f, 1e-3);
  EXPECT_EQ(c.projection[10], -1.2f);
  EXPECT_EQ(c.projection[14], -0.2f);
}

TEST_F(Transform, ThroughVerticesPassAsTheyAre) {
  DecodedVertex d;
  d.x = 100, d.y = 50, d.z = 7, d.u = 3, d.v = 4, d.r = 1, d.g = 2, d.b = 3, d.a = 4;
  // A large world translation in x: if a through vertex were transformed after all, x would not
  // stay 100.
  gpu_state().matrices.world_matrix[9] = 1000;
  VertexAccumulators acc;
  const ClipVertex v = transform_and_light(d, vertex_format(1u << 23 | 2u << 7), vertex_pipeline(), acc);
  EXPECT_EQ((std::array<float, 10>{v.x, v.y, v.z, v.w, v.u, v.v, v.r, v.g, v.b, v.a}),
            (std::array<float, 10>{100, 50, 7, 1, 3, 4, 1, 2, 3, 4}));
}

// The whole transform of a skinned vertex with four weights, lit by a directional and a
// point light, against the same arithmetic in double precision.
TEST_F(Transform, SkinnedLitVertexMatchesTheDoubleReference) {
  GeMatrices& m = gpu_state().matrices;
  // Gives each bone its own scale, shear and translation, so a swapped bone or weight changes the
  // result.
  for (int b = 0; b < 4; ++b) {
    const float s = 1.0f + 0.25f * static_cast<float>(b);
    const std::array<float, 12> bone = {s, 0.125f * b, 0, -0.125f * b, s, 0.0625f, 0, 0, s,
                                        0.5f * b, -0.25f, 0.75f};
    // Bones lie end to end, 12 floats each, so bone 3 starts at element 36.
    std::copy(bone.begin(), bone.end(), m.bone_matrices.begin() + 12 * b);
  }
  // This matrix rotates and shrinks, so a normal passed through it is no longer of unit length and
  // has to be normalised again.
  m.world_matrix = {0.5f, 0, 0.25f, 0, 1, 0, -0.25f, 0, 0.5f, 1, 2, -3};
  m.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, -6};
  m.projection_matrix = {1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.01f, -1, 0, 0, -0.2f, 0};
  set(GE_CMD_LIGHTING_ON, 1);
  set(GE_CMD_MATERIAL_UPDATE, 2);  // diffuse from the vertex colour
  set(GE_CMD_MATERIAL_AMBIENT, rgb(40, 60, 80));
  set(GE_CMD_MATERIAL_ALPHA, 200);
  set(GE_CMD_MATERIAL_EMISSIVE, rgb(5, 6, 7));
  set(GE_CMD_AMBIENT_COLOUR, rgb(100, 120, 140));
  set(GE_CMD_AMBIENT_ALPHA, 128);
  // Light 0 directional, light 1 a point light with attenuation.
  set(GE_CMD_LIGHT0_ON, 1);
  set(GE_CMD_LIGHT0_TYPE, 0);
  // The direction is deliberately not of unit length, so the pipeline must normalise it.
  set_float(GE_CMD_LIGHT0_POSITION_X, 0.5f);
  set_float(GE_CMD_LIGHT0_POSITION_X + 1, 1.0f);
  set_float(GE_CMD_LIGHT0_POSITION_X + 2, 2.0f);
  set(GE_CMD_LIGHT0_AMBIENT_COLOUR, rgb(20, 10, 0));
  set(GE_CMD_LIGHT0_AMBIENT_COLOUR + 1, rgb(200, 150, 100));
  point_light(1, {2, 3, 1}, {0.5f, 0.25f, 0.0625f}, rgb(90, 180, 255));
  set(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3, rgb(30, 40, 50));

  DecodedVertex d;
  d.x = 0.25f, d.y = -0.5f, d.z = 0.75f;
  d.nx = 0.2f, d.ny = 0.9f, d.nz = -0.3f;
  d.r = 200, d.g = 100, d.b = 50, d.a = 255;
  d.weights = {0.4f, 0.3f, 0.2f, 0.1f};
  // Float weights with a stored count of 3, which means four, then a 32-bit colour, float normal
  // and float position.
  const VertexFormat f = vertex_format(3u << 9 | 3u << 14 | 7u << 2 | 3u << 5 | 3u << 7);
  ASSERT_EQ(f.weight_count, 4u);

  // Reference.
  using D3 = std::array<double, 3>;
  // Multiplies a row vector by the matrix and adds the translation; direction() below is the same
  // without it, since moving an object must not turn its normals.
  auto point = [](const float* mm, const D3& p) {
    return D3{p[0] * mm[0] + p[1] * mm[3] + p[2] * mm[6] + mm[9], p[0] * mm[1] + p[1] * mm[4] + p[2] * mm[7] + mm[10],
              p[0] * mm[2] + p[1] * mm[5] + p[2] * mm[8] + mm[11]};
  };
  auto direction = [](const float* mm, const D3& p) {
    return D3{p[0] * mm[0] + p[1] * mm[3] + p[2] * mm[6], p[0] * mm[1] + p[1] * mm[4] + p[2] * mm[7],
              p[0] * mm[2] + p[1] * mm[5] + p[2] * mm[8]};
  };
  auto unit = [](D3 v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is returned as it is, which avoids dividing by zero.
    return l > 0 ? D3{v[0] / l, v[1] / l, v[2] / l} : v;
  };
  D3 pos{}, nor{};
  for (int b = 0; b < 4; ++b) {
    const D3 p = point(m.bone_matrices.data() + 12 * b, {d.x, d.y, d.z});
    const D3 n = direction(m.bone_matrices.data() + 12 * b, {d.nx, d.ny, d.nz});
    for (int k = 0; k < 3; ++k) {
      // Each bone transforms the original vertex, and the results are then blended by weight. The
      // normal is blended the same way and normalised only after the world matrix.
      pos[k] += p[k] * d.weights[b];
      nor[k] += n[k] * d.weights[b];
    }
  }
  const D3 world = point(m.world_matrix.data(), pos);
  const D3 normal = unit(direction(m.world_matrix.data(), nor));
  const D3 mat_ambient = {40, 60, 80}, mat_diffuse = {200, 100, 50}, emissive = {5, 6, 7};
  const D3 ambient_light = {100, 120, 140};
  D3 colour{};
  // The part that needs no light: red starts at 5 + 100 / 255 * 40, about 20.7.
  for (int k = 0; k < 3; ++k) colour[k] = emissive[k] + ambient_light[k] / 255 * mat_ambient[k];
  struct L {
    D3 l;
    double factor;
    D3 ambient, diffuse;
  };
  // Runs from the vertex to the light in world space, so lighting is worked out before the view
  // matrix applies.
  const D3 to_point = {2 - world[0], 3 - world[1], 1 - world[2]};
  const double dist = std::sqrt(to_point[0] * to_point[0] + to_point[1] * to_point[1] + to_point[2] * to_point[2]);
  // The directional light has a factor of 1 because distance does not weaken it; the point light's
  // factor is capped at 1.
  const L lights[] = {{{0.5, 1, 2}, 1.0, {20, 10, 0}, {200, 150, 100}},
                      {to_point, std::min(1.0, 1.0 / (0.5 + 0.25 * dist + 0.0625 * dist * dist)), {30, 40, 50},
                       {90, 180, 255}}};
  for (const L& light : lights) {
    const D3 l = unit(light.l);
    // A light behind the surface gives no diffuse, but its ambient part still counts.
    const double n_dot_l = std::max(0.0, l[0] * normal[0] + l[1] * normal[1] + l[2] * normal[2]);
    for (int k = 0; k < 3; ++k) {
      // Attenuation weakens the light's ambient part as well as its diffuse part.
      colour[k] += (light.diffuse[k] / 255 * mat_diffuse[k] * n_dot_l + light.ambient[k] / 255 * mat_ambient[k]) *
                   light.factor;
    }
  }
  // Clamps once, after the last light; clamping between lights is not part of the reference.
  for (double& c : colour) c = std::min(c, 255.0);
  const D3 view = point(m.view_matrix.data(), world);
  const auto& p = m.projection_matrix;
  // With -1 in element 11 and 0 in element 15, w is the negated view z, the distance in front of
  // the camera.
  const double clip[4] = {view[0] * p[0] + view[1] * p[4] + view[2] * p[8] + p[12],
                          view[0] * p[1] + view[1] * p[5] + view[2] * p[9] + p[13],
                          view[0] * p[2] + view[1] * p[6] + view[2] * p[10] + p[14],
                          view[0] * p[3] + view[1] * p[7] + view[2] * p[11] + p[15]};

  const LightBlock block = light_block();
  // The cast gives both list entries one pointer type. Accumulators are made afresh inside the
  // loop, so the second pass cannot inherit the first one's depth range.
  for (const LightBlock* given : {static_cast<const LightBlock*>(nullptr), &block}) {
    SCOPED_TRACE(given ? "light block" : "registers");
    VertexAccumulators acc;
    const ClipVertex v = transform_and_light(d, f, vertex_pipeline(given), acc);
    EXPECT_NEAR(v.x, clip[0], 1e-4);
    EXPECT_NEAR(v.y, clip[1], 1e-4);
    EXPECT_NEAR(v.z, clip[2], 1e-4);
    EXPECT_NEAR(v.w, clip[3], 1e-4);
    EXPECT_NEAR(v.r, colour[0], 1e-3);
    EXPECT_NEAR(v.g, colour[1], 1e-3);
    EXPECT_NEAR(v.b, colour[2], 1e-3);
    // Alpha uses the material's 200, not the vertex's 255, because only diffuse is taken from the
    // vertex colour: about 100.4.
    EXPECT_NEAR(v.a, 128.0 / 255 * 200, 1e-3);
    // A skinned vertex in front of the camera widens the fighter depth range.
    EXPECT_NEAR(acc.fighter_depth_min, -view[2], 1e-4);
    EXPECT_NEAR(acc.fighter_depth_max, -view[2], 1e-4);
  }
}

TEST_F(Transform, ReverseNormalsFlipTheLitSide) {
  white_material();
  set(GE_CMD_LIGHT0_ON, 1);
  // Only z is set; x, y and the type keep their values from the reset.
  set_float(GE_CMD_LIGHT0_POSITION_X + 2, 1);  // directional, along +z
  set(GE_CMD_LIGHT0_AMBIENT_COLOUR + 1, rgb(255, 255, 255));
  EXPECT_FLOAT_EQ(lit({0, 0, 0}, {0, 0, 1}).r, 255.0f);
  set(GE_CMD_REVERSE_NORMALS, 1);
  // The normal now points away from the light, the dot product is -1, and clamping it to 0 leaves
  // no diffuse.
  EXPECT_FLOAT_EQ(lit({0, 0, 0}, {0, 0, 1}).r, 0.0f);
}

}  // namespace
}  // namespace talvok
