// The presenter with its acquire, submission or present failed once on the real device: that
// picture is not shown, nothing stays held or signalled, and the next pictures show; a refused
// bloom pipeline leaves the graphics without bloom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "device/injected_failure.h"
#include "presenter_fixture.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class PresentFaults : public Presenter {
 protected:
  void TearDown() override {
    unsetenv("TALVOK_VULKAN_FAIL");
    unsetenv("TALVOK_DEV");
    reset_injected_failure_for_tests();
    Presenter::TearDown();
  }
  static void fail(const char* call) {
    setenv("TALVOK_DEV", "1", 1);
    setenv("TALVOK_VULKAN_FAIL", call, 1);
    reset_injected_failure_for_tests();
  }
};

TEST_F(PresentFaults, AFailedCallCostsThatPictureOnly) {
  struct Case {
    const char* fail;
    const char* line;
    bool device_lost;
  };
  const Case cases[] = {
      {"vkAcquireNextImageKHR:1", "[vulkan] vkAcquireNextImageKHR failed (-2)\n", false},
      {"vkQueueSubmit:1", "[vulkan] vkQueueSubmit failed (-2)\n", false},
      {"vkQueuePresentKHR:1", "[vulkan] vkQueuePresentKHR failed (-2)\n", false},
      {"vkQueuePresentKHR:2:-4", "[vulkan] vkQueuePresentKHR failed (-4)\n", true},
  };
  const std::vector<u32> picture(480 * 272, kMarker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    vulkan_state().device_lost = false;
    fail(c.fail);
    const u64 presented = vulkan_state().frames_presented;
    int failed = 0;
    CaptureStdout();
    // Six pictures: more than the swapchain has images, so one held by the failure would stall.
    for (int i = 0; i < 6; ++i) failed += vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544) ? 0 : 1;
    const std::string printed = GetCapturedStdout();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(printed, c.line);
    EXPECT_EQ(vulkan_state().frames_presented, presented + 5);
    EXPECT_EQ(vulkan_device_lost(), c.device_lost);
    int x0 = 0, y0 = 0;
    EXPECT_FALSE(screen_with_marker(x0, y0).pixels.empty()) << "the pictures after the failure show";
  }
  vulkan_state().device_lost = false;
}

TEST_F(PresentFaults, ARefusedBloomPipelineLeavesTheGraphicsWithoutBloom) {
  vulkan_stop();
  fail("vkCreateGraphicsPipelines (bloom):1");
  CaptureStdout();
  ASSERT_TRUE(vulkan_start(&window_));
  const std::string printed = GetCapturedStdout();
  EXPECT_NE(printed.find("[vulkan] the bloom could not be set up: the graphics go without it\n"), std::string::npos)
      << printed;
  EXPECT_EQ(printed.find(" failed ("), std::string::npos) << printed;
  EXPECT_FALSE(vulkan_state().bloom.ready);
  vulkan_set_graphics(GraphicsSettings{});  // graphics on, bloom 50
  const std::vector<u32> picture(480 * 272, 0x00808080);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544));
  EXPECT_EQ(vulkan_state().frames_presented, 3u);
}

}  // namespace
}  // namespace talvok
