/*
 * Sends small frame jobs through the real renderer on a software device and judges them by its
 * counters, the target's pixels and the printed lines. The fixture starts the renderer for each
 * test, and its job builder fills vectors that the returned job points into. Tests then adjust
 * those states if needed, draw, and read the counters. The cases cover waiting for jobs, texture
 * uploads, the texture budget, enlarging and a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "talvok/edge_scaler/upscale_service.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// One small target drawn by jobs of textured triangles.
class NativeJobs : public LavapipeTest {
 protected:
  void SetUp() override {
    LavapipeTest::SetUp();
    CaptureStdout();
    const bool started = vulkan_start(nullptr);
    // The capture must end before the assertion: a failed ASSERT returns from here, and gtest
    // allows one stdout capture at a time, so TearDown could not open its own.
    GetCapturedStdout();
    ASSERT_TRUE(started);
  }
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }

  // A job over the 16 x 16 target with one triangle per texture (none: an empty job).
  NativeFrameJob job(const std::vector<const std::vector<u32>*>& textures, int texture_size, u32 colour_surface = 0) {
    // The job returned below borrows these vectors, so the next call overwrites what an earlier
    // job points at: draw each job before building another. It also means that edits to states_
    // after the call still reach the job.
    states_.assign(textures.size(), NativeDrawState{});
    vertices_.assign(textures.size() * 3, NativeVertex{});
    for (std::size_t i = 0; i < textures.size(); ++i) {
      NativeDrawState& s = states_[i];
      s.flags = 2;
      s.texture = textures[i]->data();
      s.tex_w = s.tex_h = texture_size;
      s.texture_size[0] = s.texture_size[1] = static_cast<float>(texture_size);
      // The scissor's far edge is inclusive: 15 is the last column and row of the 16-pixel target.
      s.scissor_x2 = s.scissor_y2 = 15;
      s.first_vertex = static_cast<u32>(i * 3);
      s.vertex_count = 3;
      const float corners[3][2] = {{0, 0}, {16, 0}, {0, 16}};
      for (int k = 0; k < 3; ++k) {
        NativeVertex& v = vertices_[i * 3 + static_cast<std::size_t>(k)];
        v.place[0] = corners[k][0];
        v.place[1] = corners[k][1];
        v.place[3] = 1;
        v.tint[0] = v.tint[1] = v.tint[2] = v.tint[3] = 255;
      }
    }
    NativeFrameJob j;
    j.width = j.height = 16;
    j.colour_pixels = colour_.data();
    j.colour_surface = colour_surface;
    j.states = states_.data();
    j.state_count = states_.size();
    j.vertices = vertices_.data();
    j.vertex_count = vertices_.size();
    return j;
  }

  // Shared by every job of a test, so pixels written back by one job are still there for the next.
  std::vector<u16> colour_ = std::vector<u16>(16 * 16, 0);
  std::vector<NativeDrawState> states_;
  std::vector<NativeVertex> vertices_;
};

TEST_F(NativeJobs, FourJobsWithoutDownloadsRunUnwaitedAndTheFifthWaitsForTheFirst) {
  const VulkanKept& k = vulkan_kept();
  // A non-zero surface id lets the result stay on the GPU, so the call can return without waiting
  // for the job.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(vulkan_draw_native(job({}, 0, 0x04000000)));
  EXPECT_EQ(k.jobs_not_waited, 4u);
  EXPECT_EQ(k.jobs_waited_later, 0u);
  ASSERT_TRUE(vulkan_draw_native(job({}, 0, 0x04000000)));
  EXPECT_EQ(k.jobs_not_waited, 5u);
  // Four jobs can be in flight; the fifth has to wait for the first to finish before it can go.
  EXPECT_EQ(k.jobs_waited_later, 1u);
  EXPECT_GT(k.late_wait_time, 0u);
}

TEST_F(NativeJobs, AJobWithoutSurfaceIdsIsWrittenBackAndAKeptTextureUploadsOnce) {
  const std::vector<u32> red(8 * 8, 0xFF0000FF);
  ASSERT_TRUE(vulkan_draw_native(job({&red}, 8)));
  // Red fills the low five bits (0x1F) and opaque alpha sets bit 15 (0x8000).
  EXPECT_EQ(colour_[0], 0x801F) << "opaque red as the PSP stores it";
  EXPECT_EQ(vulkan_stats().textures_uploaded, 2u) << "the texture and the blank texel";
  ASSERT_TRUE(vulkan_draw_native(job({&red, &red}, 8)));
  EXPECT_EQ(vulkan_stats().textures_uploaded, 2u);
  vulkan_drop_textures();
  ASSERT_TRUE(vulkan_draw_native(job({&red}, 8)));
  EXPECT_EQ(vulkan_stats().textures_uploaded, 3u) << "dropped textures upload anew, the blank texel does not";
  EXPECT_EQ(vulkan_kept().jobs_not_waited, 0u) << "every job brought its target back";
}

TEST_F(NativeJobs, KeptTexturesPastTheBudgetAreLetGoOnceAtTheNextJob) {
  setenv("TALVOK_TEXTURE_BUDGET_MB", "64", 1);
  // The budget is read from the environment during this call, so the variable has to be set before
  // it and can go right after. A factor of 1 keeps textures at their own size, which the byte
  // counts below rely on.
  vulkan_set_texture_upscale(1);
  unsetenv("TALVOK_TEXTURE_BUDGET_MB");
  EXPECT_EQ(vulkan_state().texture_budget, 64ull << 20);
  // 35 textures of 512 x 1024 texels: 70 MiB.
  std::vector<std::vector<u32>> textures(35, std::vector<u32>(512 * 1024, 0xFF808080));
  std::vector<const std::vector<u32>*> all;
  for (const auto& t : textures) all.push_back(&t);
  NativeFrameJob big = job(all, 512);
  // The builder makes square textures, so the height is corrected here, before the draw; each then
  // takes 512 x 1024 x 4 bytes = 2 MiB.
  for (NativeDrawState& s : states_) {
    s.tex_h = 1024;
    s.texture_size[1] = 1024;
  }
  ASSERT_TRUE(vulkan_draw_native(big));
  EXPECT_EQ(vulkan_state().kept_bytes, 70ull << 20);
  EXPECT_EQ(vulkan_state().budget_passes, 0u) << "a job may pass the budget by its own textures";
  ASSERT_TRUE(vulkan_draw_native(job({}, 0)));
  EXPECT_EQ(vulkan_state().budget_passes, 1u);
  // The pass lets go of all the kept textures, not just the 6 MiB above the budget, so the
  // following job finds nothing to drop and the count stays at 1.
  EXPECT_EQ(vulkan_state().kept_bytes, 0u);
  ASSERT_TRUE(vulkan_draw_native(job({}, 0)));
  EXPECT_EQ(vulkan_state().budget_passes, 1u);
}

// Kept textures go to the GPU enlarged; replacements and transient textures at their own size.
TEST_F(NativeJobs, WithUpscalingKeptTexturesAreEnlargedAndOthersKeepTheirSize) {
  reset_upscale_service_for_tests();
  CaptureStdout();
  vulkan_set_texture_upscale(2);
  EXPECT_EQ(GetCapturedStdout(), "[vulkan] texture upscale 2x (edge-directed)\n");
  std::vector<u32> checker(8 * 8);
  for (std::size_t i = 0; i < checker.size(); ++i) checker[i] = ((i / 8 + i % 8) % 2) != 0 ? 0xFFFFFFFF : 0xFF000000;
  ASSERT_TRUE(vulkan_draw_native(job({&checker}, 8)));
  const VulkanState& v = vulkan_state();
  EXPECT_EQ(v.textures_enlarged, 1u);
  const u64 enlarged_bytes = v.kept_bytes;
  EXPECT_EQ(enlarged_bytes, 16u * 16u * 4u);
  // Copies with the same pixels but their own storage, so that the hd and transient marks are what
  // sets them apart from the first texture.
  const std::vector<u32> replacement(checker), moving(checker);
  NativeFrameJob hd = job({&replacement}, 8);
  states_[0].hd = 1;
  ASSERT_TRUE(vulkan_draw_native(hd));
  EXPECT_EQ(v.textures_enlarged, 1u);
  // The mipmaps are charged as a third on top, in whole numbers: 256 x 4 / 3 = 341 bytes, where
  // the four levels themselves hold 85 texels, or 340 bytes.
  EXPECT_EQ(v.kept_bytes - enlarged_bytes, 8u * 8u * 4u * 4u / 3u) << "a replacement keeps its size (with its mipmaps)";
  NativeFrameJob transient = job({&moving}, 8);
  states_[0].transient = 1;
  ASSERT_TRUE(vulkan_draw_native(transient));
  EXPECT_EQ(v.textures_enlarged, 1u);
  EXPECT_EQ(upscale_stats().upscales, 1u);
  CaptureStdout();
  // Stopping prints the summary checked below. The time per texture varies from run to run, so the
  // text on either side of it is matched separately.
  vulkan_stop();
  const std::string lines = GetCapturedStdout();
  EXPECT_NE(lines.find("Vulkan texture upscale: 1 textures uploaded enlarged (1 enlarged, "), std::string::npos) << lines;
  EXPECT_NE(lines.find(" us each; 0 taken from the cache), 0 times the kept textures passed the budget\n"),
            std::string::npos)
      << lines;
  reset_upscale_service_for_tests();
}

TEST_F(NativeJobs, ARestartKeepsTheCountersAndTheBudget) {
  const std::vector<u32> green(4 * 4, 0xFF00FF00);
  ASSERT_TRUE(vulkan_draw_native(job({&green}, 4)));
  // A copy, not a reference, so these values stay as they were while the renderer goes on
  // counting.
  const VulkanCounters before = vulkan_stats();
  EXPECT_EQ(before.draw_calls, 1u);
  EXPECT_EQ(before.primitives, 1u);
  CaptureStdout();
  vulkan_stop();
  ASSERT_TRUE(vulkan_start(nullptr));
  GetCapturedStdout();
  ASSERT_TRUE(vulkan_draw_native(job({&green}, 4)));
  EXPECT_EQ(vulkan_stats().draw_calls, 2u);
  // The counters carry on but the GPU's textures went with the stop, so both the texture and the
  // blank texel upload again.
  EXPECT_EQ(vulkan_stats().textures_uploaded, before.textures_uploaded + 2);
}

}  // namespace
}  // namespace talvok
