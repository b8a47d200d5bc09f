// Vulkan's own rasterizer against the software rasterizer through flush_draws, at render
// scales 1 and 3: the benchmark's scenes and generated lists of every state the native path
// draws. Pixels more than one pixel away from every primitive edge must be the same or within
// one 5-bit step, but for a few where a texel boundary or a blend's integer rounding falls
// otherwise in floats (at most one in 2000 of them); everything else is counted in the output.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "native_cases.h"
#include "native_fixture.h"
#include "raster_fixture.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/texture_cache.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::native_test {
namespace {

using raster_test::rectangle;
using raster_test::textured_vertex;
using raster_test::triangle;
using raster_test::vertex;

class NativeAgainstSoftware : public NativeFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NativeAgainstSoftware, InnerPixelsAreTheSameOrWithinOneStep) {
  const int scale = GetParam();
  const std::vector<NativeCase> cases = {
      scene_case("scene_a.txt"), scene_case("scene_b.txt"), texture_function_case(), tests_case(),
      blend_case({0, 1, 2}),     blend_case({3, 4, 5}),     blend_case({10}),        addressing_case(),
      clears_case()};
  for (const NativeCase& c : cases) {
    const NativeRun vulkan = draw_native(c, scale);
    const NativeRun software = draw_software(c, scale);
    const Comparison result = compare(c, scale, vulkan, software);
    std::printf("[ native ] %s at scale %d: %llu inner pixels, %llu within one step, %llu further; %llu pixels near "
                "edges differ\n",
                c.name.c_str(), scale, static_cast<unsigned long long>(result.inner),
                static_cast<unsigned long long>(result.inner_within_one),
                static_cast<unsigned long long>(result.inner_further),
                static_cast<unsigned long long>(result.near_edges_differing));
    EXPECT_LE(result.inner_further * 2000, result.inner)
        << c.name << " at scale " << scale << ", first " << result.first_inner_difference;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, NativeAgainstSoftware, ::testing::Values(1, 3));

class NativeTextures : public NativeFixture {};

// The renderer keys kept textures by their pixels' address: a texture the cache decodes anew at
// an address it used before must reach the GPU anew.
TEST_F(NativeTextures, AfterACacheClearAndAScaleChangeTexturesUploadAnew) {
  static std::vector<u32> texels(16 * 16, 0xFF0000FF);  // red, at one address for the whole test
  NativeCase c;
  c.name = "a textured rectangle";
  DrawState s = plain_state();
  s.flags.textured = 1;
  s.function.texture_function = 3;  // replace
  s.texture.texels = texels.data();
  s.texture.texture_width = s.texture.texture_height = 16;
  c.states.push_back(s);
  c.draws.append(rectangle(textured_vertex(0, 0, 0, 0), textured_vertex(480, 272, 16, 16), 0));
  const u64 uploaded = vulkan_stats().textures_uploaded;
  EXPECT_EQ(draw_native(c, 1).colour[1000], 0x801F);
  EXPECT_EQ(draw_native(c, 1).colour[1000], 0x801F);
  EXPECT_EQ(vulkan_stats().textures_uploaded, uploaded + 2) << "the texture once, and the blank texel";
  std::fill(texels.begin(), texels.end(), 0xFF00FF00);  // green where red was
  clear_texture_cache();
  EXPECT_EQ(draw_native(c, 1).colour[1000], 0x83E0);
  EXPECT_EQ(vulkan_stats().textures_uploaded, uploaded + 3);
  std::fill(texels.begin(), texels.end(), 0xFFFF0000);  // blue
  change_render_scale(runtime_, 3);
  EXPECT_EQ(draw_native(c, 3).colour[1000], 0xFC00);
  EXPECT_EQ(vulkan_stats().textures_uploaded, uploaded + 4);
}

}  // namespace
}  // namespace talvok::native_test

namespace talvok::native_test {
namespace {

class NativeFlush : public NativeFixture {};

// With verification on, software draws the list into the real target after Vulkan drew it into
// a copy, and every pixel of the target is counted once.
TEST_F(NativeFlush, VerificationCountsEveryPixelAndLeavesSoftwaresPicture) {
  gpu_state().vulkan.verify = true;
  const NativeCase c = tests_case();
  const NativeRun software = draw_software(c, 1);
  const NativeRun verified = draw_native(c, 1);
  EXPECT_EQ(verified.colour, software.colour);
  const VulkanPathState& v = gpu_state().vulkan;
  EXPECT_EQ(v.native_same + v.native_within_one + v.native_further, 480u * 272u);
  EXPECT_LE(v.native_further * 2000, 480u * 272u);
}

// A depth buffer that would reach past the end of video memory at the target's rows keeps the
// batch from Vulkan, which would move that many bytes through it; software draws it.
TEST_F(NativeFlush, ADepthBufferShorterThanTheTargetsRowsIsRefused) {
  std::vector<u16> colour(512 * 272, 0), depth(512 * 272, 0);
  DrawState s = plain_state();
  s.target = {reinterpret_cast<u8*>(colour.data()), depth.data(), 512, 512, 1, 272, 0x04000000, 0x041F0000};
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states = {s};
  lists.draws.append(triangle(vertex(0, 0), vertex(100, 0), vertex(0, 100), 0));
  flush_draws(runtime_);
  const VulkanPathState& v = gpu_state().vulkan;
  EXPECT_EQ(v.render_path_flags, 2u);
  EXPECT_STREQ(v.render_path_reason, "a depth buffer of another width than the framebuffer");
  EXPECT_EQ(colour[10 * 512 + 10], 0xFFFF) << "software drew it";
  s.target.depth_address = 0x04100000;  // room for every row
  lists.states = {s};
  lists.draws.append(triangle(vertex(0, 0), vertex(100, 0), vertex(0, 100), 0));
  gpu_state().vulkan.render_path_flags = 0;
  flush_draws(runtime_);
  EXPECT_EQ(v.render_path_flags, 4u);
}

}  // namespace
}  // namespace talvok::native_test
