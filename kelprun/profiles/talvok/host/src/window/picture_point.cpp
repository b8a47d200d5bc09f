/*
 * Turns the pointer and click positions kept in HostState into positions in the picture, through
 * the current viewport.
 */
#include "talvok/host/picture_point.h"

#include "talvok/host/frame_pacer.h"

namespace talvok {

bool pointer_in_picture(int& x, int& y) {
  const HostState& state = host_state();
  const platform::HostWindow* window = host_platform_window();
  if (window == nullptr || !window->has_focus() || !state.pointer_inside) return false;
  return picture_point(state.viewport, state.pointer_x, state.pointer_y, x, y);
}

bool take_picture_click(int& x, int& y, int& clicks) {
  HostState& state = host_state();
  if (!state.clicked) return false;
  // The click is used up even when it lies outside the picture, so it cannot turn up again at a
  // later call.
  state.clicked = false;
  clicks = state.click_count;
  return picture_point(state.viewport, state.click_x, state.click_y, x, y);
}

void sleep_one_screen_frame(PaceClock& clock) { clock.sleep_until_ns(clock.now_ns() + 16'000'000); }

}  // namespace talvok
