/*
 * Gives presenter tests a real SDL window on their own X server, with the renderer already started
 * on it. ShrinkingWindow wraps the SDL window and forwards its calls, except that the drawable
 * size can be overridden. Presenter builds the server first, points the environment at it, then
 * opens the window and starts the renderer in SetUp. Tests present through the renderer and read
 * the result back from the server's screen, finding the window by a marker colour.
 */
#pragma once
// The presenter's tests' window: an SDL window on a private X server, with the renderer started
// on it on mesa's software device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "support/system_library_leaks.h"
#include "support/xvfb_server.h"
#include "talvok/platform/sdl_host_window.h"

namespace talvok {

inline constexpr u32 kMarker = 0x00123456;

// The SDL window, with a drawable size the test may take away.
class ShrinkingWindow : public platform::HostWindow {
 public:
  explicit ShrinkingWindow(std::unique_ptr<platform::HostWindow> window) : window_(std::move(window)) {}
  bool start(std::string& error) override { return window_->start(error); }
  platform::WindowSize usable_display_size() const override { return window_->usable_display_size(); }
  bool create(const std::string& title, int width, int height, std::string& error) override {
    return window_->create(title, width, height, error);
  }
  void poll_events(std::vector<platform::WindowEvent>& events) override { window_->poll_events(events); }
  bool has_focus() const override { return window_->has_focus(); }
  void set_title(const std::string& title) override { window_->set_title(title); }
  void set_fullscreen(bool on) override { window_->set_fullscreen(on); }
  platform::WindowSize client_size() const override { return window_->client_size(); }
  void present(const u32* pixels, int width, int height, const platform::WindowRect& viewport,
               platform::ScaleFilter filter) override {
    window_->present(pixels, width, height, viewport, filter);
  }
  std::string clipboard_text() const override { return window_->clipboard_text(); }
  void error_box(const std::string& caption, const std::string& text) override { window_->error_box(caption, text); }
  std::vector<std::string> vulkan_instance_extensions() override { return window_->vulkan_instance_extensions(); }
  bool create_vulkan_surface(void* instance, u64& surface, std::string& error) override {
    return window_->create_vulkan_surface(instance, surface, error);
  }
  platform::WindowSize vulkan_drawable_size() const override {
    // While no_area_ is set, the renderer sees a default WindowSize instead of the real one.
    // client_size still reports the true size, so a test changes only what the swapchain would be
    // sized from.
    return no_area_ ? platform::WindowSize{} : window_->vulkan_drawable_size();
  }
  void hand_to_vulkan(bool vulkan_on) override { window_->hand_to_vulkan(vulkan_on); }

  bool no_area_ = false;

 private:
  std::unique_ptr<platform::HostWindow> window_;
};

class Presenter : public LavapipeTest {
 protected:
  // The members, window_ included, are built before this body runs. That works because SDL is
  // first started in SetUp, by which time DISPLAY names the private server and the Wayland
  // variable is gone.
  Presenter() : server_(1280, 720) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void SetUp() override {
    LavapipeTest::SetUp();
    present_plain();
    ASSERT_TRUE(server_.running());
    std::string error;
    ASSERT_TRUE(window_.start(error)) << error;
    ASSERT_TRUE(window_.create("present", 960, 544, error)) << error;
    ::testing::internal::CaptureStdout();
    const bool started = vulkan_start(&window_);
    // The capture ends before the assertion below. A fatal failure leaves SetUp but TearDown still
    // runs, and googletest allows only one stdout capture at a time.
    const std::string line = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << line;
    // The leading newline makes the match demand an earlier line of output, so a start line
    // printed first would fail here.
    EXPECT_NE(line.find("\n[vulkan] started on "), std::string::npos) << "after the MSAA line: " << line;
    EXPECT_NE(line.find(", present mode "), std::string::npos) << line;
  }
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    LavapipeTest::TearDown();
    ::testing::internal::GetCapturedStdout();
  }

  // The screen once the marker pixel shows at the window's top left corner.
  test_support::ScreenPixels screen_with_marker(int& x0, int& y0) { return screen_with(kMarker, x0, y0); }
  test_support::ScreenPixels screen_with(u32 marker, int& x0, int& y0) {
    return server_.screen_showing(marker, x0, y0);
  }

  test_support::SystemLibraryLeaksIgnored ignored_;
  test_support::XvfbServer server_;
  // Declared last, so destroyed first: the window closes while its X server is still running.
  ShrinkingWindow window_{platform::make_sdl_host_window()};
};

}  // namespace talvok
