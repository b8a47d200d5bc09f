/*
 * Checks the renderer's life cycle without a window: what start and stop print, what the entry
 * points return before a start, how a failed start recovers, and how the texture upscale setting
 * and its memory budget behave. The fixture adds no start of its own, so each test decides when to
 * call vulkan_start. Output is compared through googletest's stdout capture, which has to be
 * closed before the next one opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class StartStop : public LavapipeTest {};

TEST_F(StartStop, OffScreenStartPrintsItsLineOnceAndStopPrintsTheStatistics) {
  CaptureStdout();
  ASSERT_TRUE(vulkan_start(nullptr));
  const std::string started = GetCapturedStdout();
  EXPECT_TRUE(started.starts_with("[vulkan] MSAA: up to ") ||
              started.starts_with("[vulkan] no multisampling for the framebuffer's formats"))
      << started;
  // The start line must begin right after the first newline, so exactly one line, the
  // multisampling one, comes before it.
  EXPECT_EQ(started.find("[vulkan] started on "), started.find('\n') + 1) << "the start's line comes last: " << started;
  EXPECT_NE(started.find(" with no window: it draws off screen only\n"), std::string::npos) << started;
  EXPECT_TRUE(vulkan_started());

  CaptureStdout();
  // A second start while running succeeds and prints nothing.
  EXPECT_TRUE(vulkan_start(nullptr));
  EXPECT_EQ(GetCapturedStdout(), "");

  // Without a window there is nothing to present to.
  const u32 pixel = 0xFF00FF00;
  EXPECT_FALSE(vulkan_present(&pixel, 1, 1, 0, 0, 1, 1));

  CaptureStdout();
  vulkan_stop();
  // All figures are zero although a present was tried above: one refused for want of a window is
  // not counted as a frame not shown.
  EXPECT_EQ(GetCapturedStdout(),
            "Vulkan: 0 frames presented, 0 swapchains made, 0 frames not shown (no window area); 0 native jobs not "
            "waited for at once, 0 of them waited for later, 0 us a wait\n");
  EXPECT_FALSE(vulkan_started());
}

TEST_F(StartStop, StopWithoutStartPrintsNothing) {
  CaptureStdout();
  vulkan_stop();
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(StartStop, EntryPointsGiveTheirNotReadyResultsBeforeTheStart) {
  NativeFrameJob job;
  EXPECT_FALSE(vulkan_draw_native(job));
  EXPECT_FALSE(vulkan_read_surface(0x04000000, nullptr, 0));
  // Failure is -1 here because 0 is a valid readback slot.
  EXPECT_EQ(vulkan_begin_readback(0x04000000), -1);
  EXPECT_EQ(vulkan_finish_readback(0), nullptr);
  EXPECT_EQ(vulkan_surface_texture(0x04000000), 0);
  const u32 pixel = 0;
  EXPECT_FALSE(vulkan_present(&pixel, 1, 1, 0, 0, 1, 1));
}

TEST_F(StartStop, AManifestLeadingNowhereFailsTheStartAndLeavesNothingBehind) {
  setenv("VK_ICD_FILENAMES", "/nonexistent/icd.json", 1);
  CaptureStdout();
  EXPECT_FALSE(vulkan_start(nullptr));
  const std::string printed = GetCapturedStdout();
  // Put back before the checks, since the second start below needs the working driver.
  use_lavapipe();
  // Which message appears depends on how far the Vulkan loader gets: -9 is
  // VK_ERROR_INCOMPATIBLE_DRIVER from instance creation, while the other line comes from finding
  // no usable device afterwards.
  EXPECT_TRUE(printed.starts_with("[vulkan] vkCreateInstance failed (-9)\n") ||
              printed.starts_with("[vulkan] no device can draw to the window\n"))
      << printed;
  EXPECT_FALSE(vulkan_started());
  // The state is as at program start: a start on the real device works.
  CaptureStdout();
  EXPECT_TRUE(vulkan_start(nullptr));
  GetCapturedStdout();
}

TEST_F(StartStop, TheTextureUpscaleLineAndTheBudgetSwitch) {
  CaptureStdout();
  vulkan_set_texture_upscale(1);
  vulkan_set_texture_upscale(0);
  EXPECT_EQ(GetCapturedStdout(), "");  // off already
  CaptureStdout();
  vulkan_set_texture_upscale(3);
  vulkan_set_texture_upscale(2);
  vulkan_set_texture_upscale(1);
  // Three calls give two lines: 3 and 2 share a single 2x line, and 1 turns the upscale off.
  EXPECT_EQ(GetCapturedStdout(), "[vulkan] texture upscale 2x (edge-directed)\n[vulkan] texture upscale off\n");
  struct Case {
    const char* megabytes;
    u64 budget;
  };
  // The budget is held between 64 and 8192 MiB: 10 is raised to 64, 100000 is lowered to 8192, and
  // 300 passes through as 300 << 20 = 314572800 bytes. Text that is not a number ends at the lower
  // bound.
  const Case cases[] = {{"10", 64ull << 20}, {"100000", 8192ull << 20}, {"", 8192ull << 20}, {"300", 300ull << 20},
                        {"abc", 64ull << 20}};
  for (const Case& c : cases) {
    setenv("TALVOK_TEXTURE_BUDGET_MB", c.megabytes, 1);
    // This call reads the variable, even with the upscale off, so each case sets the variable
    // first.
    vulkan_set_texture_upscale(1);
    EXPECT_EQ(vulkan_state().texture_budget, c.budget) << "\"" << c.megabytes << "\"";
  }
  unsetenv("TALVOK_TEXTURE_BUDGET_MB");
}

}  // namespace
}  // namespace talvok
