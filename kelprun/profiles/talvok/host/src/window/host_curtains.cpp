/*
 * Fades the last picture to black, and later brings a new one up out of black. Each step pumps the
 * window's messages, shows one dimmed picture and waits a frame, so the calls block until the fade
 * ends or the window closes. Pictures go through present_overlay_picture and so skip the picture
 * filters. The short overloads supply the system clock and standard output. Without an open window
 * both fades succeed at once.
 */
#include "talvok/host/host_curtains.h"

#include <algorithm>
#include <iostream>

#include "kelprun/runtime.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"

namespace talvok {
namespace {

using kelprun::u32;

// 13 steps of 16 ms make a fade of at least 208 ms.
constexpr int kFadeSteps = 13;
constexpr int kBlackFrames = 7;
constexpr kelprun::i64 kFrameNs = 16'000'000;

// Counts from now, so the time spent drawing adds to the 16 ms.
void wait_frame(PaceClock& clock) { clock.sleep_until_ns(clock.now_ns() + kFrameNs); }

// 256 x (1 - t^2), rounded.
int fade_level(double t) { return static_cast<int>((1.0 - t * t) * 256.0 + 0.5); }

}  // namespace

// Scales a picture to the screen size by averaging the block of source pixels under each screen
// pixel. The top byte of each pixel is dropped.
std::vector<u32> box_to_screen(const u32* pixels, int width, int height) {
  std::vector<u32> out(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int r = 0; r < kScreenHeight; ++r) {
    const int y0 = height * r / kScreenHeight;
    // At least one row, so that a source smaller than the screen repeats pixels and the count n
    // below is never 0. Columns work the same way.
    const int y1 = std::max(y0 + 1, height * (r + 1) / kScreenHeight);
    for (int c = 0; c < kScreenWidth; ++c) {
      const int x0 = width * c / kScreenWidth;
      const int x1 = std::max(x0 + 1, width * (c + 1) / kScreenWidth);
      kelprun::u64 red = 0, green = 0, blue = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const u32 p = pixels[static_cast<std::size_t>(y) * width + x];
          red += (p >> 16) & 0xFF;
          green += (p >> 8) & 0xFF;
          blue += p & 0xFF;
        }
      }
      const kelprun::u64 n = static_cast<kelprun::u64>(y1 - y0) * static_cast<kelprun::u64>(x1 - x0);
      out[static_cast<std::size_t>(r) * kScreenWidth + c] =
          static_cast<u32>((red / n) << 16 | (green / n) << 8 | (blue / n));
    }
  }
  return out;
}

// The picture must hold kScreenWidth x kScreenHeight pixels.
void present_dimmed(const u32* picture, int level, bool shoot) {
  level = std::clamp(level, 0, 256);
  std::vector<u32> dimmed(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  const auto l = static_cast<u32>(level);
  for (std::size_t i = 0; i < dimmed.size(); ++i) {
    const u32 p = picture[i];
    // Level 256 keeps a channel exactly and 0 makes it black; at 128, a value of 200 becomes 100.
    dimmed[i] = (((p >> 16) & 0xFF) * l >> 8) << 16 | (((p >> 8) & 0xFF) * l >> 8) << 8 | ((p & 0xFF) * l >> 8);
  }
  present_overlay_picture(dimmed.data(), kScreenWidth, kScreenHeight);
  if (shoot) write_menu_shot(dimmed.data(), kScreenWidth, kScreenHeight);
}

bool curtain_fade_out(kelprun::Runtime& runtime, const std::vector<u32>& shown, int width, int height,
                      PaceClock& clock, std::ostream& log) {
  if (!host_state().window_open) return true;
  // A missing or too short picture is replaced by black, so the fade keeps its length without
  // reading past the end.
  const bool has_picture = width > 0 && height > 0 && shown.size() >= static_cast<std::size_t>(width) * height;
  const std::vector<u32> picture = has_picture ? box_to_screen(shown.data(), width, height)
                                               : std::vector<u32>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int j = 1; j <= kFadeSteps; ++j) {
    if (!pump_window_messages()) {
      runtime.record_error("The window was closed");
      return false;
    }
    // Step 9 has level 133, about half brightness, and is the one saved as a shot.
    present_dimmed(picture.data(), fade_level(static_cast<double>(j) / kFadeSteps), j == 9);
    wait_frame(clock);
  }
  log << "[host] curtain: faded out over " << kFadeSteps << " frames\n";
  return true;
}

bool curtain_fade_out(kelprun::Runtime& runtime) {
  std::vector<u32> shown;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  // Zero sizes make the other overload fade from black.
  if (!last_frame_pixels(runtime, shown, width, height)) width = height = 0;
  return curtain_fade_out(runtime, shown, width, height, system_pace_clock(), std::cout);
}

bool curtain_fade_in(kelprun::i64 since_ns, const u32* picture, PaceClock& clock, std::ostream& log) {
  if (!host_state().window_open) return true;
  const std::vector<u32> black(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  // Time already spent since since_ns counts towards the black: after 50 ms, k starts at 3 and 4
  // black frames remain; from 112 ms on there are none. The max keeps a later since_ns from adding
  // frames.
  for (kelprun::i64 k = std::max<kelprun::i64>(0, (clock.now_ns() - since_ns) / kFrameNs); k < kBlackFrames; ++k) {
    // No runtime is at hand to record an error, so false is the one sign that the window closed.
    if (!pump_window_messages()) return false;
    present_overlay_picture(black.data(), kScreenWidth, kScreenHeight);
    if (k == 3) write_menu_shot(black.data(), kScreenWidth, kScreenHeight);
    wait_frame(clock);
  }
  for (int j = 1; j <= kFadeSteps; ++j) {
    if (!pump_window_messages()) return false;
    // Runs the same curve backwards, from level 38 at the first step to 256 at the last. Step 4
    // matches the fade-out's step 9, level 133.
    present_dimmed(picture, fade_level(1.0 - static_cast<double>(j) / kFadeSteps), j == 4);
    wait_frame(clock);
  }
  log << "[host] curtain: lobby faded in\n";
  return true;
}

bool curtain_fade_in(kelprun::i64 since_ns, const u32* picture) {
  return curtain_fade_in(since_ns, picture, system_pace_clock(), std::cout);
}

}  // namespace talvok
