// The presenter with its acquire, submission or present failed once on the real device: that
// picture is not shown, nothing stays held or signalled, and the next pictures show; after a
// lost device none shows; a refused bloom pipeline leaves the graphics without bloom.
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
  };
  const Case cases[] = {
      {"vkAcquireNextImageKHR:1", "[vulkan] vkAcquireNextImageKHR failed (-2)\n"},
      {"vkQueueSubmit:1", "[vulkan] vkQueueSubmit failed (-2)\n"},
      {"vkQueuePresentKHR:1", "[vulkan] vkQueuePresentKHR failed (-2)\n"},
  };
  const std::vector<u32> picture(480 * 272, kMarker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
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
    EXPECT_FALSE(vulkan_device_lost());
    int x0 = 0, y0 = 0;
    EXPECT_FALSE(screen_with_marker(x0, y0).pixels.empty()) << "the pictures after the failure show";
  }
}

// The injected loss leaves the real device working, so a present that went on would show: the
// presenter refuses every picture after the loss, from whichever thread, until it is stopped.
TEST_F(PresentFaults, AfterALostDeviceNoPictureShows) {
  fail("vkQueuePresentKHR:2:-4");
  const std::vector<u32> picture(480 * 272, kMarker);
  const u64 presented = vulkan_state().frames_presented;
  std::vector<bool> shown;
  CaptureStdout();
  for (int i = 0; i < 5; ++i) shown.push_back(vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544));
  const std::string printed = GetCapturedStdout();
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(printed, "[vulkan] vkQueuePresentKHR failed (-4)\n");
  EXPECT_EQ(vulkan_state().frames_presented, presented + 1);
  EXPECT_TRUE(vulkan_device_lost());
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
