// The presenter after its window goes away under it: the acquire fails with the surface lost,
// and the next present still returns at once instead of waiting on the present fence for
// ever (holding the renderer's lock, so that the program would freeze).
#define VK_USE_PLATFORM_XCB_KHR
#include <vulkan/vulkan.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "support/system_library_leaks.h"
#include "support/xvfb_server.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

constexpr int kWidth = 480, kHeight = 272;
constexpr u32 kColour = 0x00336699;

// A window of the test's own on the X server, given to Vulkan through its own connection, so
// that the test can destroy it while the surface lives (SDL's window cannot go while SDL holds
// it, and its X error handler ends the process on the requests that follow).
class OwnXWindow : public platform::RecordingHostWindow {
 public:
  explicit OwnXWindow(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~OwnXWindow() override { xcb_disconnect(connection_); }

  bool open() {
    if (xcb_connection_has_error(connection_) != 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const u32 values[2] = {screen->black_pixel, 1};  // override-redirect: placed at (0, 0) as asked
    const xcb_void_cookie_t made =
        xcb_create_window_checked(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, kWidth, kHeight, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                                  XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const xcb_void_cookie_t mapped = xcb_map_window_checked(connection_, window_);
    xcb_generic_error_t* made_error = xcb_request_check(connection_, made);
    xcb_generic_error_t* mapped_error = xcb_request_check(connection_, mapped);
    const bool opened = made_error == nullptr && mapped_error == nullptr;
    free(made_error);
    free(mapped_error);
    return opened;
  }
  void destroy() { free(xcb_request_check(connection_, xcb_destroy_window_checked(connection_, window_))); }

  std::vector<std::string> vulkan_instance_extensions() override {
    return {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_XCB_SURFACE_EXTENSION_NAME};
  }
  bool create_vulkan_surface(void* instance, u64& surface, std::string& error) override {
    VkXcbSurfaceCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR;
    info.connection = connection_;
    info.window = window_;
    VkSurfaceKHR made = VK_NULL_HANDLE;
    if (vkCreateXcbSurfaceKHR(static_cast<VkInstance>(instance), &info, nullptr, &made) != VK_SUCCESS) {
      error = "vkCreateXcbSurfaceKHR";
      return false;
    }
    surface = reinterpret_cast<u64>(made);
    return true;
  }
  // The size it was made with: no event pump watches this window.
  platform::WindowSize vulkan_drawable_size() const override { return {kWidth, kHeight}; }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
};

class LostSurface : public LavapipeTest {
 protected:
  LostSurface() : server_(640, 480), window_(server_.display()) {}
  void SetUp() override {
    LavapipeTest::SetUp();
    present_plain();
    ASSERT_TRUE(server_.running());
    ASSERT_TRUE(window_.open());
    CaptureStdout();
    const bool started = vulkan_start(&window_);
    const std::string line = GetCapturedStdout();
    ASSERT_TRUE(started) << line;
  }
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }

  test_support::SystemLibraryLeaksIgnored ignored_;
  test_support::XvfbServer server_;
  OwnXWindow window_;
};

// True once the window's area on the screen is all `colour`.
bool shows(test_support::XvfbServer& server, u32 colour) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const test_support::ScreenPixels screen = server.screen();
    int wrong = screen.pixels.empty() ? 1 : 0;
    for (int y = 0; y < kHeight && wrong == 0; ++y) {
      for (int x = 0; x < kWidth && wrong == 0; ++x) wrong += screen.at(x, y) != colour;
    }
    if (wrong == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A present on a thread of its own; a present that does not come back holds the renderer's
// lock for good, so the test ends the process rather than hang in its tear-down.
bool present_within_seconds(const std::vector<u32>& picture, int seconds, std::string& out) {
  std::promise<bool> done;
  std::future<bool> result = done.get_future();
  CaptureStdout();
  std::thread([&picture, &done] {
    done.set_value(vulkan_present(picture.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
  }).detach();
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "a present after the failed one waited for ever\n" << GetCapturedStdout();
    std::fflush(stdout);
    std::_Exit(1);
  }
  out = GetCapturedStdout();
  return result.get();
}

TEST_F(LostSurface, ThePresentAfterAFailedAcquireReturnsAtOnce) {
  const std::vector<u32> picture(static_cast<std::size_t>(kWidth) * kHeight, kColour);
  std::string out;
  ASSERT_TRUE(present_within_seconds(picture, 20, out)) << out;
  ASSERT_TRUE(shows(server_, kColour)) << "the first picture never showed";
  EXPECT_EQ(vulkan_state().frames_presented, 1u);
  window_.destroy();
  // The window is gone: the acquire fails with the surface lost, after the fence wait.
  EXPECT_FALSE(present_within_seconds(picture, 20, out));
  EXPECT_NE(out.find("[vulkan] vkAcquireNextImageKHR failed (-1000000000)"), std::string::npos) << out;
  // The next one comes back as well, with the same failure, and nothing is counted as shown.
  EXPECT_FALSE(present_within_seconds(picture, 20, out));
  EXPECT_NE(out.find("[vulkan] vkAcquireNextImageKHR failed (-1000000000)"), std::string::npos) << out;
  EXPECT_EQ(vulkan_state().frames_presented, 1u);
}

}  // namespace
}  // namespace talvok
