/*
 * Shows the message of a failed match until a key or pad continues or the time runs out, then
 * fades to black. It blocks its caller and returns true after a full fade, false once the window
 * is closed. The drawing hook is optional: without it the wait is the same and the fade starts
 * from a black canvas.
 */
#include <ostream>
#include <string>
#include <vector>

#include "talvok/host/host_curtains.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/pads/pad_types.h"

namespace talvok {
namespace {

using kelprun::i64;

constexpr i64 kIterationNs = 16'000'000;
constexpr i64 kSkippableAfterMs = 500;
constexpr i64 kShownForMs = 3499;
// At 16 ms a step the fade takes about 400 ms.
constexpr int kFadeSteps = 25;
constexpr int kFadeShotStep = 12;
constexpr int kShotEvery = 30;

// The canvas faded to black over its steps; false when the window was closed meanwhile.
bool fade_to_black(const std::vector<kelprun::u32>& canvas, PaceClock& clock) {
  for (int k = 1; k <= kFadeSteps; ++k) {
    dispatch_window_messages();
    if (host_state().window_closed) return false;
    fullscreen_hotkeys();
    // Multiplying before dividing spreads the rounding over the steps: step 1 gives 246, step 25
    // gives exactly 0.
    present_dimmed(canvas.data(), 256 - 256 * k / kFadeSteps, k == kFadeShotStep);
    clock.sleep_until_ns(clock.now_ns() + kIterationNs);
  }
  return true;
}

}  // namespace

bool run_match_failure(const ScreenOpening& o, const std::string& message) {
  o.log << "[host] match failure: \"" << message << "\"\n";
  const i64 start = o.clock.now_ns();
  const HostFeatureHooks& hooks = host_feature_hooks();
  // The hook gets a bare pointer, so the canvas must have its full size beforehand.
  std::vector<kelprun::u32> canvas(kScreenWidth * kScreenHeight, 0);
  bool drawn = false;
  key_pressed(vk::kReturn);  // a key still down from the match does not count
  key_pressed(vk::kOem1);
  for (int n = 0; pump_window_messages(); ++n) {
    refresh_keyboard_focus();  // as on the other host screens
    bool pads_changed = false;
    const kelprun::u32 pads = poll_local_pads(pads_changed);
    const i64 m = (o.clock.now_ns() - start) / 1'000'000;
    // The time is tested last, so a press in the first 500 ms is still read and used up instead of
    // counting later.
    const bool go_on = (key_pressed(vk::kReturn) || key_pressed(vk::kOem1) || (pads & kA) != 0) &&
                       m > kSkippableAfterMs;
    if (n % 2 == 0 && hooks.draw_match_ended &&
        hooks.draw_match_ended(message, static_cast<int>((kShownForMs + 1000 - m) / 1000), o.pixels, o.width, o.height,
                               canvas.data())) {
      drawn = true;
      present_overlay_picture(canvas.data(), kScreenWidth, kScreenHeight);
      if (n % kShotEvery == 0) write_menu_shot(canvas.data(), kScreenWidth, kScreenHeight);
    }
    if (go_on || m > kShownForMs) {
      o.log << "[host] match failure: " << (go_on ? "continued" : "the time ran out") << " after " << m << " ms\n";
      // A hook that failed may have written part of the canvas, so it is cleared before the fade.
      if (!drawn) canvas.assign(canvas.size(), 0);
      if (!fade_to_black(canvas, o.clock)) return false;
      o.log << "[host] match failure: faded to black\n";
      return true;
    }
    o.clock.sleep_until_ns(o.clock.now_ns() + kIterationNs);
  }
  return false;
}

}  // namespace talvok
