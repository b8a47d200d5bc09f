// The 2D exact path against the software rasterizer through flush_draws on mesa's software
// device: every plain 2D list it takes must come out pixel for pixel as software draws it, at
// render scales 1 and 2; and what verification and a refused list do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "native_cases.h"
#include "native_fixture.h"
#include "raster_fixture.h"
#include "talvok/gpu/exact_2d_path.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::native_test {
namespace {

using raster_test::rectangle;
using raster_test::textured_vertex;
using raster_test::triangle;
using raster_test::vertex;

constexpr u32 kExact = 1;

// The case as plain 2D: what the exact path refuses (3D, depth tests, bilinear) taken out, the
// screen positions kept, so the benchmark's scenes become lists of shared-edge triangles.
NativeCase plain_2d(NativeCase c) {
  for (DrawState& s : c.states) {
    s.flags.perspective = 0;
    s.flags.depth_test = 0;
    s.texture.bilinear = 0;
  }
  c.name += " (plain 2D)";
  return c;
}

// Narrow scissors cutting a smooth triangle and a textured rectangle across their edges.
NativeCase scissors_case() {
  NativeCase c;
  c.name = "scissors";
  const DrawScissor scissors[] = {{10, 10, 200, 120}, {0, 0, 0, 271}, {300, 5, 301, 260}, {50, 150, 470, 150}};
  for (const DrawScissor& scissor : scissors) {
    DrawState s = plain_state();
    s.scissor = scissor;
    c.states.push_back(s);
    const auto index = static_cast<u32>(c.states.size() - 1);
    c.draws.append(triangle(vertex(-20, -10, 0, 250, 0, 40, 255), vertex(470, 30, 0, 0, 250, 90, 128),
                            vertex(120, 300, 0, 30, 60, 250, 10), index));
    c.draws.append(rectangle(vertex(5.5f, 140.25f, 0, 200, 100, 50, 200), vertex(475.75f, 262.5f, 0, 200, 100, 50, 200),
                             index));
  }
  return c;
}

class ExactPath : public NativeFixture {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
    NativeFixture::SetUp();
    VulkanPathState& v = gpu_state().vulkan;
    v.exact_scale = 2;
    v.native_on = false;  // a list the exact path does not take goes to software, and shows
  }
};

class ExactAgainstSoftware : public ExactPath, public ::testing::WithParamInterface<int> {};

TEST_P(ExactAgainstSoftware, EveryPixelIsSoftwares) {
  const int scale = GetParam();
  const std::vector<NativeCase> cases = {texture_function_case(),
                                         plain_2d(tests_case()),
                                         blend_case({0, 1, 2}),
                                         blend_case({3, 4, 5}),
                                         blend_case({10}, {0, 1, 2, 3, 4, 5, 10}, 5),
                                         blend_case({6, 7, 8, 9}, {6, 7, 8, 9}, 5),
                                         plain_2d(addressing_case()),
                                         plain_2d(clears_case()),
                                         scissors_case(),
                                         plain_2d(scene_case("scene_a.txt")),
                                         plain_2d(scene_case("scene_b.txt"))};
  for (const NativeCase& c : cases) {
    const NativeCase& drawn = c;
    NativeRun vulkan = blank_run(drawn, scale);
    ASSERT_EQ(draw_flushed(drawn, scale, vulkan), kExact) << drawn.name << ": the exact path did not draw it";
    const NativeRun software = draw_software(drawn, scale);
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < vulkan.colour.size(); ++i) {
      if (vulkan.colour[i] == software.colour[i]) continue;
      if (differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << drawn.name << " at scale " << scale << ": first at (" << first % vulkan.width << ", "
                             << first / vulkan.width << "): Vulkan " << std::hex << vulkan.colour[first]
                             << ", software " << software.colour[first];
    EXPECT_EQ(vulkan.depth, software.depth) << drawn.name << ": the clears' depth is software's";
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ExactAgainstSoftware, ::testing::Values(1, 2));

TEST_F(ExactPath, VerificationComparesEveryPixelAndLeavesSoftwaresPicture) {
  gpu_state().vulkan.verify = true;
  const NativeCase c = texture_function_case();
  NativeRun run = blank_run(c, 1);
  ASSERT_EQ(draw_flushed(c, 1, run), kExact);
  const VulkanPathState& v = gpu_state().vulkan;
  EXPECT_EQ(v.pixels_compared, 480u * 272u);
  EXPECT_EQ(v.pixels_differing_this_frame, 0u) << v.first_difference;
  EXPECT_EQ(run.colour, draw_software(c, 1).colour);
}

TEST_F(ExactPath, ARenderScaleAboveTheExactPathsGoesToSoftwareWithItsReason) {
  const NativeCase c = texture_function_case();
  NativeRun run = blank_run(c, 3);
  EXPECT_EQ(draw_flushed(c, 3, run), 2u);
  EXPECT_STREQ(gpu_state().vulkan.render_path_reason, "the render scale being above the exact path's");
}

TEST_F(ExactPath, TexturesUploadOncePerCacheGeneration) {
  const NativeCase c = texture_function_case();
  NativeRun run = blank_run(c, 1);
  const u64 before = vulkan_stats().textures_uploaded;
  ASSERT_EQ(draw_flushed(c, 1, run), kExact);
  EXPECT_EQ(vulkan_stats().textures_uploaded, before + 1) << "one texture; the blank texel is not counted";
  ASSERT_EQ(draw_flushed(c, 1, run), kExact);
  EXPECT_EQ(vulkan_stats().textures_uploaded, before + 1);
  vulkan_drop_textures();
  ASSERT_EQ(draw_flushed(c, 1, run), kExact);
  EXPECT_EQ(vulkan_stats().textures_uploaded, before + 2);
}

// A one-texel texture sampled by a sprite over the single pixel (3, 2) of a cleared target.
struct StalePixelCase {
  std::vector<u32> texel = {0xFF0000FF};  // red
  NativeCase c;
  StalePixelCase() {
    c.name = "one textured pixel";
    c.background = 0;
    DrawState s = plain_state();
    s.flags.textured = 1;
    s.function.texture_function = 3;  // replace
    s.texture.texels = texel.data();
    s.texture.texture_width = s.texture.texture_height = 1;
    c.states.push_back(s);
    c.draws.append(rectangle(textured_vertex(3, 2, 0, 0), textured_vertex(4, 3, 1, 1), 0));
  }
};

// Vulkan keys its textures by the texels' address until the texture cache is cleared: texels
// changed behind it make the two renderers differ in exactly that pixel.
TEST_F(ExactPath, VerificationNamesTheFramesFirstDifference) {
  StalePixelCase stale;
  NativeRun run = blank_run(stale.c, 1);
  ASSERT_EQ(draw_flushed(stale.c, 1, run), kExact);
  EXPECT_EQ(run.colour[2 * 480 + 3], 0x801F);
  stale.texel[0] = 0xFF00FF00;  // green, at the same address
  gpu_state().vulkan.verify = true;
  run = blank_run(stale.c, 1);
  ASSERT_EQ(draw_flushed(stale.c, 1, run), kExact);
  const VulkanPathState& v = gpu_state().vulkan;
  EXPECT_EQ(v.pixels_differing_this_frame, 1u);
  EXPECT_EQ(v.first_difference, "first at (3, 2): Vulkan 801F, software 83E0");
  EXPECT_EQ(run.colour[2 * 480 + 3], 0x83E0) << "the target holds software's picture";
}

// Two targets in one list are two batches; with verification each is compared over its own rows.
TEST_F(ExactPath, EachTargetIsABatchOfItsOwn) {
  gpu_state().vulkan.verify = true;
  settings_.live.render_scale = 1;
  const NativeCase c = texture_function_case();
  NativeRun first = blank_run(c, 1), second = blank_run(c, 1);
  FrameDrawLists& lists = gpu_state().draw.lists;
  NativeRun* runs[2] = {&first, &second};
  for (int t = 0; t < 2; ++t) {
    const auto base = static_cast<u32>(lists.states.size());
    for (DrawState s : c.states) {
      s.target.colour = reinterpret_cast<u8*>(runs[t]->colour.data());
      s.target.colour_stride = 480;
      s.target.rows = 272;
      s.target.format = 1;
      s.target.colour_address = 0x04000000 + t * 0x44000;
      lists.states.push_back(s);
    }
    for (DrawRecord r : c.draws) {
      r.state_index += base;
      lists.draws.append(r);
    }
  }
  const u64 trips = vulkan_stats().surface_round_trips;
  flush_draws(runtime_);
  const VulkanPathState& v = gpu_state().vulkan;
  EXPECT_EQ(v.render_path_flags, kExact);
  EXPECT_EQ(vulkan_stats().surface_round_trips, trips + 2);
  EXPECT_EQ(v.pixels_compared, 2u * 480 * 272);
  EXPECT_EQ(v.pixels_differing_this_frame, 0u) << v.first_difference;
  EXPECT_EQ(first.colour, draw_software(c, 1).colour);
  EXPECT_EQ(second.colour, first.colour);
}

// A batch Vulkan cannot draw turns its drawing off for the run and software draws the list, the
// flush's reason "Vulkan failed".
TEST_F(ExactPath, AFailedBatchLeavesTheListToSoftwareAndTurnsVulkanDrawingOff) {
  const NativeCase c = texture_function_case();
  testing::internal::CaptureStdout();
  vulkan_stop();
  testing::internal::GetCapturedStdout();
  NativeRun run = blank_run(c, 1);
  testing::internal::CaptureStdout();
  const u32 flags = draw_flushed(c, 1, run);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(flags, 2u);
  EXPECT_STREQ(gpu_state().vulkan.render_path_reason, "Vulkan failed");
  EXPECT_NE(out.find("[gpu] frame 1: Vulkan could not draw; its drawing is off from here and the software renderer "
                     "draws\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(gpu_state().vulkan.draw_2d);
  EXPECT_EQ(run.colour, draw_software(c, 1).colour) << "software drew every draw";
  run = blank_run(c, 1);
  gpu_state().vulkan.render_path_reason = nullptr;  // as the render-path step leaves it
  EXPECT_EQ(draw_flushed(c, 1, run), 2u);
  EXPECT_EQ(gpu_state().vulkan.render_path_reason, nullptr) << "Vulkan's drawing is off: no reason";
}

}  // namespace
}  // namespace talvok::native_test
