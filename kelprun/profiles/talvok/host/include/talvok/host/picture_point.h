#pragma once
#include "talvok/host/host_state.h"

namespace talvok {

// A point of the client area mapped into the 480 x 272 picture through the viewport; false
// when the viewport is empty or the point lies outside it.
inline bool picture_point(const platform::WindowRect& viewport, int px, int py, int& x, int& y) {
  const int width = viewport.right - viewport.left;
  const int height = viewport.bottom - viewport.top;
  if (width <= 0 || height <= 0) return false;
  if (px < viewport.left || px >= viewport.right || py < viewport.top || py >= viewport.bottom) return false;
  x = (px - viewport.left) * 480 / width;
  y = (py - viewport.top) * 272 / height;
  return true;
}

// The pointer's place in the picture while the window is in front and the pointer over the
// picture; false otherwise.
bool pointer_in_picture(int& x, int& y);

// The pending left click taken (cleared) and mapped into the picture; false without one or
// outside the picture.
bool take_picture_click(int& x, int& y, int& clicks);

// Sleeps the 16 ms of a host screen's frame.
void sleep_one_screen_frame(PaceClock& clock);

}  // namespace talvok
