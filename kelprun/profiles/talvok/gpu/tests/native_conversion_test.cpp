/*
 * Checks how draw states, rectangles and triangles are turned into the form that the native Vulkan
 * path draws. States go through vulkan_blend_mode and native_draw_state, while the shape functions
 * append vertices to a list, three to a triangle. Several tests convert into the same output
 * twice, so the second call must also replace what the first one left there.
 */
#include "talvok/gpu/native_conversion.h"

#include <gtest/gtest.h>

#include "raster_fixture.h"

namespace talvok {
namespace {

using raster_test::textured_vertex;
using raster_test::vertex;

DrawState blending(int source, int destination, int equation) {
  DrawState s;
  s.flags.blend = 1;
  s.tests.blend_source = source;
  s.tests.blend_destination = destination;
  s.tests.blend_equation = equation;
  return s;
}

TEST(NativeConversion, BlendModesAndTheBlendsVulkanHasNoEqualFor) {
  struct Case {
    DrawState state;
    // The value -1 means that the blend cannot be expressed and the draw has no native form.
    int mode;
    u32 flags;  // 64, 128 and 512 of the native draw state
  };
  DrawState two_fixed = blending(10, 10, 0);
  two_fixed.tests.fix_a_r = two_fixed.tests.fix_b_r = 40;
  DrawState two_colours = two_fixed;
  // Green now differs between the two fixed colours, so one colour can no longer serve both sides
  // and the mode changes from 3 to -1.
  two_colours.tests.fix_b_g = 1;
  DrawState clear = blending(2, 3, 0);
  // A clear overrides blending: the state still asks for a blend, but the expected mode is 0 with
  // only flag 1 set.
  clear.flags.clear = 1;
  const Case cases[] = {
      {DrawState{}, 0, 0},
      {blending(2, 3, 0), 1, 64 | 128},
      {blending(2, 10, 0), 2, 64 | 128 | 512},
      {two_fixed, 3, 128},
      {two_colours, -1, 0},
      {blending(6, 3, 0), -1, 0},
      {blending(2, 9, 1), -1, 0},
      {blending(7, 8, 4), 3, 128},
      {blending(0, 1, 3), 3, 128},
      {blending(2, 3, 5), -1, 0},
      {blending(4, 5, 2), 3, 128},
      {clear, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vulkan_blend_mode(c.state), c.mode) << c.state.tests.blend_source << " " << c.state.tests.blend_destination;
    // Without a blend mode there is no native state to compare.
    if (c.mode < 0) continue;
    NativeDrawState out;
    native_draw_state(out, c.state);
    EXPECT_EQ(out.flags & (1 | 64 | 128 | 512), c.flags);
    EXPECT_EQ(out.blend_mode, c.mode);
  }
}

TEST(NativeConversion, TheFixedColourIsASourceWhenMode3TakesItOnTheSourceSide) {
  DrawState s = blending(10, 3, 1);
  s.tests.fix_a_r = 1, s.tests.fix_a_g = 2, s.tests.fix_a_b = 3;
  s.tests.fix_b_r = 4, s.tests.fix_b_g = 5, s.tests.fix_b_b = 6;
  NativeDrawState out;
  native_draw_state(out, s);
  // Red goes into the lowest byte, so 1, 2, 3 packs to 0x030201.
  EXPECT_EQ(out.fixed_colour, 0x030201u);
  s.tests.blend_source = 2;
  s.tests.blend_destination = 10;
  // With factor 10 on the destination side only, the colour comes from the second fixed set, 4, 5,
  // 6.
  native_draw_state(out, s);
  EXPECT_EQ(out.fixed_colour, 0x060504u);
}

TEST(NativeConversion, TexturesDepthAndTheFramebufferTextureRule) {
  std::vector<u32> texels(64 * 32);
  u16 depth = 0;
  DrawState s;
  s.flags.textured = 1;
  s.flags.depth_test = 1;
  s.flags.depth_write = 1;
  s.texture.texels = texels.data();
  s.texture.texture_width = 64;
  s.texture.texture_height = 32;
  s.texture.texture_scale = 2;
  NativeDrawState out;
  native_draw_state(out, s);
  EXPECT_EQ(out.texture, texels.data());
  // The size is given in unscaled texels: 64 at a scale of 2 is 32. The source offset below is
  // divided likewise, 8 to 4.
  EXPECT_EQ(out.texture_size[0], 32.0f);
  EXPECT_EQ(out.transient, 1) << "a texture at a scale lives for one job";
  EXPECT_EQ(out.depth_test, 0) << "no depth buffer";
  s.target.depth = &depth;
  // From here the texture is a framebuffer surface, which takes precedence over the texel pointer
  // that is still set.
  s.texture.surface_texture = 3;
  s.texture.source_x = 8;
  s.flags.perspective = 1;
  native_draw_state(out, s);
  EXPECT_EQ(out.depth_test, 1);
  EXPECT_EQ(out.depth_write, 1);
  EXPECT_EQ(out.texture, nullptr);
  EXPECT_EQ(out.fb_surface, 3u);
  EXPECT_EQ(out.flags & 256, 256u);
  EXPECT_EQ(out.clamp_u + out.clamp_v, 2);
  EXPECT_EQ(out.texture_offset[0], 4.0f);
  EXPECT_EQ(out.anisotropic_allowed, 0);
}

TEST(NativeConversion, RectanglesBecomeTwoTrianglesOnWholePixels) {
  std::vector<NativeVertex> vertices;
  // The edges round to 10 and 21. The texture advances 21 texels over 10.5 pixels, or 2 per pixel,
  // so moving the left edge back by 0.25 gives u = -0.5.
  DrawVertex a = textured_vertex(10.25f, 5, 0, 0), b = textured_vertex(20.75f, 9, 21, 8);
  // Only the second corner has this depth, yet the first vertex is expected at 65535: the
  // rectangle takes its depth from b, clamped to 16 bits.
  b.z = 70000;
  native_rectangle(vertices, a, b);
  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(vertices[0].place[0], 10.0f);
  EXPECT_EQ(vertices[5].place[0], 21.0f);
  EXPECT_EQ(vertices[5].place[1], 9.0f);
  EXPECT_EQ(vertices[0].place[2], 65535.0f);
  EXPECT_FLOAT_EQ(vertices[0].texel[0], -0.25f * 2.0f) << "u at x = 10 is A.u - 0.25 du/dx";
  EXPECT_EQ(vertices[0].inside[0], 0.5f);
  // The sampling bounds lie half a texel inside the range 0 to 21, which keeps filtering from
  // reaching the neighbouring texels.
  EXPECT_EQ(vertices[0].inside[2], 20.5f);
  native_rectangle(vertices, a, a);
  EXPECT_EQ(vertices.size(), 6u) << "an empty rectangle draws nothing";
  DrawVertex c = textured_vertex(0, 0, 3, 3), d = textured_vertex(4, 4, 3, 3);
  vertices.clear();
  native_rectangle(vertices, c, d);
  // Both corners name texel 3, so the half-texel inset would cross over; the two bounds meet at
  // the texel's centre, 3.5.
  EXPECT_EQ(vertices[0].inside[0], 3.5f);
  EXPECT_EQ(vertices[0].inside[2], 3.5f);
}

TEST(NativeConversion, TrianglesClampDepthAndShareAColourWhenFlatOrEqual) {
  DrawState smooth, flat;
  flat.flags.flat = 1;
  std::vector<NativeVertex> vertices;
  // The depths -3 and 70000 lie on either side of the 16-bit range and must come out as 0 and
  // 65535.
  const DrawVertex v0 = vertex(0, 0, -3, 10, 20, 30, 40), v1 = vertex(9, 0, 70000, 50, 60, 70, 80),
                   v2 = vertex(0, 9, 100, 90, 100, 110, 120);
  native_triangle(vertices, smooth, v0, v1, v2);
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_EQ(vertices[0].place[2], 0.0f);
  EXPECT_EQ(vertices[1].place[2], 65535.0f);
  EXPECT_EQ(vertices[1].tint[0], 50.0f) << "smooth shading keeps each vertex's colour";
  native_triangle(vertices, flat, v0, v1, v2);
  // The list is not cleared between calls, so index 3 is the first vertex of the second triangle
  // and 8 the last of the third.
  EXPECT_EQ(vertices[3].tint[0], 90.0f) << "flat shading takes vertex 2's";
  const DrawVertex e0 = vertex(0, 0, 0, 5, 5, 5, 5), e1 = vertex(9, 0, 0, 5, 5, 5, 5), e2 = vertex(0, 9, 0, 5, 5, 5, 5);
  native_triangle(vertices, smooth, e0, e1, e2);
  EXPECT_EQ(vertices[8].tint[3], 5.0f);
  const std::size_t before = vertices.size();
  // Two equal corners leave no area, so the list must not grow.
  native_triangle(vertices, smooth, v0, v0, v2);
  EXPECT_EQ(vertices.size(), before) << "no area, nothing drawn";
}

}  // namespace
}  // namespace talvok
