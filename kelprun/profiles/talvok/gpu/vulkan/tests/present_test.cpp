// The presenter in an SDL window on a private X server, on mesa's software device: a picture
// shown doubled, the overlay over it, a new swapchain for a new size, and pictures not shown
// while the window has no area.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "support/system_library_leaks.h"
#include "support/xvfb_server.h"
#include "talvok/platform/sdl_host_window.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

constexpr u32 kMarker = 0x00123456;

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
    return no_area_ ? platform::WindowSize{} : window_->vulkan_drawable_size();
  }
  void hand_to_vulkan(bool vulkan_on) override { window_->hand_to_vulkan(vulkan_on); }

  bool no_area_ = false;

 private:
  std::unique_ptr<platform::HostWindow> window_;
};

class Presenter : public LavapipeTest {
 protected:
  Presenter() : server_(1280, 720) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void SetUp() override {
    LavapipeTest::SetUp();
    ASSERT_TRUE(server_.running());
    std::string error;
    ASSERT_TRUE(window_.start(error)) << error;
    ASSERT_TRUE(window_.create("present", 960, 544, error)) << error;
    CaptureStdout();
    const bool started = vulkan_start(&window_);
    const std::string line = GetCapturedStdout();
    ASSERT_TRUE(started) << line;
    EXPECT_NE(line.find("\n[vulkan] started on "), std::string::npos) << "after the MSAA line: " << line;
    EXPECT_NE(line.find(", present mode "), std::string::npos) << line;
  }
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }

  // The screen once the marker pixel shows at the window's top left corner.
  test_support::ScreenPixels screen_with_marker(int& x0, int& y0) { return screen_with(kMarker, x0, y0); }
  test_support::ScreenPixels screen_with(u32 marker, int& x0, int& y0) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      test_support::ScreenPixels screen = server_.screen();
      for (y0 = 0; y0 < screen.height; ++y0) {
        for (x0 = 0; x0 < screen.width; ++x0) {
          if (screen.at(x0, y0) == marker) return screen;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  test_support::SystemLibraryLeaksIgnored ignored_;
  test_support::XvfbServer server_;
  ShrinkingWindow window_{platform::make_sdl_host_window()};
};

std::vector<u32> pattern(int width, int height) {
  std::vector<u32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          ((x * 7 + y * 13) * 0x010305u) & 0xFFFFFF;
    }
  }
  pixels[0] = kMarker;
  return pixels;
}

TEST_F(Presenter, APictureIsShownDoubledAndTheOverlayOverIt) {
  const std::vector<u32> picture = pattern(480, 272);
  // A half-transparent premultiplied overlay on the right half: 0x80 alpha over (64, 32, 16).
  std::vector<u32> overlay(480 * 272, 0);
  for (int y = 0; y < 272; ++y) {
    for (int x = 240; x < 480; ++x) overlay[static_cast<std::size_t>(y) * 480 + static_cast<std::size_t>(x)] = 0x80402010;
  }
  vulkan_set_overlay(overlay.data(), 480, 272, 1);
  ASSERT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544));
  int x0 = 0, y0 = 0;
  const test_support::ScreenPixels screen = screen_with_marker(x0, y0);
  ASSERT_FALSE(screen.pixels.empty()) << "the picture never showed";
  int wrong = 0, over_wrong = 0;
  for (int y = 0; y < 544; ++y) {
    for (int x = 0; x < 960; ++x) {
      const u32 shown = screen.at(x0 + x, y0 + y);
      const u32 source = picture[static_cast<std::size_t>(y / 2) * 480 + static_cast<std::size_t>(x / 2)];
      if (x == 479 || x == 480) continue;  // the overlay's edge, which its linear sampler softens
      if (x < 480) {
        wrong += shown != source;
        continue;
      }
      // over: overlay + picture x (1 - alpha), per channel, within 1.
      for (int shift = 0; shift < 24; shift += 8) {
        const int o = static_cast<int>((0x402010u >> shift) & 255), p = static_cast<int>((source >> shift) & 255);
        const int expected = o + p * (255 - 0x80) / 255;
        if (std::abs(static_cast<int>((shown >> shift) & 255) - expected) > 1) {
          ++over_wrong;
          break;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(over_wrong, 0);
  EXPECT_EQ(vulkan_state().frames_presented, 1u);
}

// 5551 as the PSP stores it (red in the low bits) with each channel widened to eight bits.
u32 widened(u16 p) {
  const auto channel = [p](int shift) { return (static_cast<u32>((p >> shift) & 31) * 255 + 15) / 31; };
  return channel(0) << 16 | channel(5) << 8 | channel(10);
}

// A kept surface shown in place of the CPU picture: the picture's own pixels are never looked
// at, the surface is sampled as UNORM, within one step of the widened channels.
TEST_F(Presenter, AFrameShownFromItsSurfaceShowsTheSurfacesPixels) {
  std::vector<u16> surface(512 * 272);  // a framebuffer 512 wide, 480 of it shown
  // Blue below 16 everywhere but at the marker, which is then the window's first pixel.
  for (std::size_t i = 0; i < surface.size(); ++i) {
    surface[i] = static_cast<u16>(((i * 2654435761u) >> 7) & 0x3FFF) | 0x8000;
  }
  surface[0] = 0x8000 | 2 | 9 << 5 | 31 << 10;  // a marker whose channels round clearly
  NativeFrameJob upload;  // no draws: the surface is filled from the pixels and kept
  upload.width = 512;
  upload.height = 272;
  upload.colour_pixels = surface.data();
  upload.colour_surface = 0x04000000;
  upload.colour_upload = true;
  ASSERT_TRUE(vulkan_draw_native(upload));
  const std::vector<u32> cpu(480 * 272, 0);  // black: it must not show
  vulkan_show_surface(0x04000000, cpu.data());
  ASSERT_TRUE(vulkan_present(cpu.data(), 480, 272, 0, 0, 960, 544));
  const u32 marker = widened(surface[0]);
  int x0 = 0, y0 = 0;
  const test_support::ScreenPixels screen = screen_with(marker, x0, y0);
  ASSERT_FALSE(screen.pixels.empty()) << "the surface never showed";
  ASSERT_LE(x0 + 960, screen.width);
  ASSERT_LE(y0 + 544, screen.height);
  int further = 0;
  for (int y = 0; y < 544; ++y) {
    for (int x = 0; x < 960; ++x) {
      const u32 shown = screen.at(x0 + x, y0 + y);
      const u32 expected = widened(surface[static_cast<std::size_t>(y / 2) * 512 + static_cast<std::size_t>(x / 2)]);
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((shown >> shift) & 255) - static_cast<int>((expected >> shift) & 255)) > 1) {
          ++further;
          break;
        }
      }
    }
  }
  EXPECT_EQ(further, 0);
  EXPECT_EQ(vulkan_stats().surface_round_trips, 0u) << "nothing came back to the CPU";
}

TEST_F(Presenter, ANewSizeRemakesTheSwapchainAndNoAreaShowsNothing) {
  const std::vector<u32> picture = pattern(480, 272);
  ASSERT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544));
  const u64 made = vulkan_state().swapchains_made;
  window_.set_fullscreen(true);
  ASSERT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 1280, 720));
  EXPECT_EQ(vulkan_state().swapchains_made, made + 1);
  EXPECT_EQ(vulkan_state().swapchain_extent.width, 1280u);
  window_.no_area_ = true;
  EXPECT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 1280, 720));
  EXPECT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 1280, 720));
  EXPECT_EQ(vulkan_state().frames_not_shown, 2u);
  EXPECT_EQ(vulkan_state().frames_presented, 2u);
  window_.no_area_ = false;
  ASSERT_TRUE(vulkan_present(picture.data(), 480, 272, 0, 0, 1280, 720));
  EXPECT_EQ(vulkan_state().frames_presented, 3u);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

// The present thread's pictures and the main thread's native jobs take turns under the
// renderer's lock (ThreadSanitizer runs this one); once the kept surface exists the pictures
// are shown from it while the main thread draws into it.
TEST_F(Presenter, PresentsOnASecondThreadAgainstTwoHundredFramesOfNativeJobs) {
  const std::vector<u32> picture = pattern(480, 272);
  vulkan_show_surface(0x04000000, picture.data());
  std::atomic<bool> done{false};
  std::atomic<int> shown{0};
  std::thread presenter([&] {
    while (!done) {
      if (vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544)) ++shown;
    }
  });
  std::vector<u16> colour(64 * 64, 0);
  NativeDrawState draw;
  draw.scissor_x2 = draw.scissor_y2 = 63;
  draw.vertex_count = 3;
  NativeVertex vertices[3];
  const float corners[3][2] = {{0, 0}, {64, 0}, {0, 64}};
  for (int i = 0; i < 3; ++i) {
    vertices[i].place[0] = corners[i][0];
    vertices[i].place[1] = corners[i][1];
    vertices[i].place[3] = 1;
    vertices[i].tint[0] = vertices[i].tint[3] = 255;
  }
  NativeFrameJob job;
  job.width = job.height = 64;
  job.colour_pixels = colour.data();
  job.states = &draw;
  job.state_count = 1;
  job.vertices = vertices;
  job.vertex_count = 3;
  int drawn = 0;
  for (int frame = 0; frame < 200; ++frame) {
    job.colour_surface = frame % 2 == 0 ? 0 : 0x04000000;  // written back, then left running
    drawn += vulkan_draw_native(job) ? 1 : 0;
  }
  done = true;
  presenter.join();
  EXPECT_EQ(drawn, 200);
  EXPECT_GT(shown.load(), 0);
  EXPECT_EQ(colour[64 * 10 + 10], 0x801F);
}

}  // namespace
}  // namespace talvok
