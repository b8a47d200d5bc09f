// The native path with one call failed on the real device by the development switch: a failed
// main batch or a failed download of a kept surface turns the path off with its line, and
// software draws that flush and the ones after, to the software rasterizer's pixels.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "native_cases.h"
#include "native_fixture.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface_id.h"

namespace talvok::native_test {
namespace {

constexpr u16 kRed = 0x801F;
constexpr u16 kBlue = 0xFC00;
constexpr const char* kPathOff =
    "[gpu] frame 1: Vulkan's own rasterizer could not draw; it is off from here and the software renderer draws\n";

class NativeFaults : public NativeFixture {
 protected:
  void SetUp() override {}
  void TearDown() override {
    drop_native_surfaces();
    NativeFixture::TearDown();
    unsetenv("TALVOK_VULKAN_FAIL");
    unsetenv("TALVOK_DEV");
  }
  void start(const char* fail, bool keep) {
    if (!std::filesystem::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
    setenv("TALVOK_DEV", "1", 1);
    setenv("TALVOK_VULKAN_FAIL", fail, 1);
    NativeFixture::SetUp();
    gpu_state().vulkan.keep_on_gpu = keep;
  }
  // Flushes the case and hands back what it printed.
  std::string flushed(const NativeCase& c, NativeRun& run, u32& paths) {
    testing::internal::CaptureStdout();
    paths = draw_flushed(c, 1, run);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(NativeFaults, AFailedMainBatchLeavesThisFlushAndTheNextToSoftware) {
  start("vkQueueSubmit (native):1", false);
  if (IsSkipped()) return;
  const NativeCase first = sprite(100, 100, kRed, true), second = sprite(300, 300, kBlue, false);
  NativeRun run = blank_run(first, 1);
  u32 paths = 0;
  EXPECT_EQ(flushed(first, run, paths), std::string("[vulkan] vkQueueSubmit (native) failed (-2)\n") + kPathOff);
  EXPECT_EQ(paths, 2u);
  EXPECT_STREQ(gpu_state().vulkan.render_path_reason, "Vulkan failed");
  EXPECT_FALSE(gpu_state().vulkan.native_on);
  EXPECT_TRUE(run.colour == draw_software(first, 1).colour) << "software drew the whole flush";
  EXPECT_EQ(flushed(second, run, paths), "");
  EXPECT_EQ(paths, 2u);
  EXPECT_EQ(run.colour[110 * 480 + 305], kBlue);
  EXPECT_EQ(run.colour[110 * 480 + 105], kRed);
}

// The pixels only the GPU drew cannot come back: the path goes off as after a failed batch, the
// surface counts as brought back (nothing retries), and software draws from then on.
TEST_F(NativeFaults, AFailedDownloadOfAKeptSurfaceTurnsThePathOff) {
  start("vkQueueSubmit (download):1", true);
  if (IsSkipped()) return;
  const NativeCase first = sprite(100, 100, kRed, true), second = sprite(300, 300, kBlue, false);
  NativeRun run = blank_run(first, 1);
  u32 paths = 0;
  ASSERT_EQ(flushed(first, run, paths), "");
  ASSERT_EQ(paths, 4u);
  const u32 colour = surface_id(0x04000000);
  ASSERT_TRUE(native_image_newer(colour));
  testing::internal::CaptureStdout();
  flush_native_surface(colour);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("[vulkan] vkQueueSubmit (download) failed (-2)\n") + kPathOff);
  EXPECT_FALSE(native_image_newer(colour));
  EXPECT_FALSE(gpu_state().vulkan.native_on);
  EXPECT_EQ(flushed(second, run, paths), "");
  EXPECT_EQ(paths, 2u);
  EXPECT_EQ(run.colour[110 * 480 + 305], kBlue);
}

}  // namespace
}  // namespace talvok::native_test
