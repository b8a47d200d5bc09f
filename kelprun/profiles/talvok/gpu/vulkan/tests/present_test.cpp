// The presenter in an SDL window on a private X server, on mesa's software device: a picture
// shown doubled, the overlay over it, a new swapchain for a new size, and pictures not shown
// while the window has no area; pictures from a second thread while the main thread draws, and
// handed over to the host's present thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "presenter_fixture.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/host/present_handoff.h"

namespace talvok {
namespace {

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

// A red 64 x 64 triangle for the native path, drawn into `colour`.
struct RedTriangleJob {
  RedTriangleJob() {
    draw.scissor_x2 = draw.scissor_y2 = 63;
    draw.vertex_count = 3;
    const float corners[3][2] = {{0, 0}, {64, 0}, {0, 64}};
    for (int i = 0; i < 3; ++i) {
      vertices[i].place[0] = corners[i][0];
      vertices[i].place[1] = corners[i][1];
      vertices[i].place[3] = 1;
      vertices[i].tint[0] = vertices[i].tint[3] = 255;
    }
    job.width = job.height = 64;
    job.colour_pixels = colour.data();
    job.states = &draw;
    job.state_count = 1;
    job.vertices = vertices;
    job.vertex_count = 3;
  }
  RedTriangleJob(const RedTriangleJob&) = delete;
  RedTriangleJob& operator=(const RedTriangleJob&) = delete;

  // Frames alternate between a job written back and one left running on the kept surface.
  bool draw_frame(int frame) {
    job.colour_surface = frame % 2 == 0 ? 0 : 0x04000000;
    return vulkan_draw_native(job);
  }

  std::vector<u16> colour = std::vector<u16>(64 * 64, 0);
  NativeDrawState draw;
  NativeVertex vertices[3];
  NativeFrameJob job;
};

// The present thread's pictures and the main thread's native jobs take turns under the
// renderer's lock (ThreadSanitizer runs this one); once the kept surface exists the pictures
// are shown from it, with every graphics pass (the occlusion reading its depth), while the main
// thread draws into it.
TEST_F(Presenter, PresentsOnASecondThreadAgainstTwoHundredFramesOfNativeJobs) {
  GraphicsSettings graphics;
  graphics.graphics_occlusion = true;
  vulkan_set_graphics(graphics);
  const std::vector<u32> picture = pattern(480, 272);
  vulkan_show_surface(0x04000000, picture.data());
  std::atomic<bool> done{false};
  std::atomic<int> shown{0};
  std::thread presenter([&] {
    while (!done) {
      if (vulkan_present(picture.data(), 480, 272, 0, 0, 960, 544)) ++shown;
    }
  });
  RedTriangleJob triangle;
  int drawn = 0;
  for (int frame = 0; frame < 200; ++frame) drawn += triangle.draw_frame(frame) ? 1 : 0;
  done = true;
  presenter.join();
  EXPECT_EQ(drawn, 200);
  EXPECT_GT(shown.load(), 0);
  EXPECT_EQ(triangle.colour[64 * 10 + 10], 0x801F);
}

// The host's present thread: each handed-over picture shown by the renderer.
class HandedToVulkan : public PicturePresenter {
 public:
  void present(const u32* pixels, int width, int height, const platform::WindowRect& r) override {
    if (vulkan_present(pixels, width, height, r.left, r.top, r.right - r.left, r.bottom - r.top)) ++shown;
  }
  std::atomic<int> shown{0};
};

// 600 frames at 60 fps as the host runs them (ThreadSanitizer runs this one): the main thread
// draws each frame by a native job and into one of two pictures while the present thread still
// shows the other, shows the in-between picture itself and hands the frame's picture over,
// waiting for the one before first. Every picture of both threads is shown, two a frame, and
// the stop with the last hand-off pending ends the thread once it is shown.
TEST_F(Presenter, PresentsOnASecondThreadSixHundredFramesHandedOverWhileTheMainThreadDraws) {
  constexpr int kFrames = 600;
  std::vector<u32> pictures[2] = {pattern(480, 272), pattern(480, 272)};
  const std::vector<u32> in_between = pattern(480, 272);
  const platform::WindowRect viewport{0, 0, 960, 544};
  HandedToVulkan handed;
  PaceClock& clock = system_pace_clock();
  RedTriangleJob triangle;
  int drawn = 0, shown_here = 0;
  {
    PresentHandoff handoff(handed, clock);
    for (int frame = 0; frame < kFrames; ++frame) {
      drawn += triangle.draw_frame(frame) ? 1 : 0;
      std::vector<u32>& picture = pictures[frame % 2];
      std::fill(picture.begin() + 1, picture.end(), static_cast<u32>(frame) & 0xFFFFFF);
      handoff.wait_last_present();
      shown_here += vulkan_present(in_between.data(), 480, 272, 0, 0, 960, 544) ? 1 : 0;
      // Due at once: the present thread shows it while the next frame is drawn.
      handoff.hand_over({clock.now_ns(), picture.data(), 480, 272, viewport});
    }
    handoff.stop();
    EXPECT_FALSE(handoff.thread_started());
  }
  EXPECT_EQ(drawn, kFrames);
  EXPECT_EQ(shown_here, kFrames);
  EXPECT_EQ(handed.shown.load(), kFrames);
  EXPECT_EQ(vulkan_state().frames_presented, static_cast<u64>(2 * kFrames));
  EXPECT_EQ(triangle.colour[64 * 10 + 10], 0x801F);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

}  // namespace
}  // namespace talvok
