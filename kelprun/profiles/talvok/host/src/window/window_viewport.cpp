/*
 * Works out the rectangle the picture fills in a window, and limits a requested window scale to
 * what the display can hold.
 */
#include "talvok/host/window_viewport.h"

#include <algorithm>
#include <ostream>

namespace talvok {

platform::WindowRect picture_viewport(int window_scale, bool fullscreen, platform::WindowSize client) {
  // A fullscreen window without a positive client size falls back to the scaled rectangle at the
  // origin.
  if (!fullscreen || client.width <= 0 || client.height <= 0) {
    return {0, 0, window_scale * kPictureWidth, window_scale * kPictureHeight};
  }
  const long long w_full = client.width;
  const long long h_full = client.height;
  long long w = w_full;
  // Fits the full width first; adding half the divisor rounds to nearest. If the picture is
  // 480x272, a 1920x1080 client gives h = 1088, too tall, so h becomes 1080, w 1906 and left 7.
  long long h = (w_full * kPictureHeight + kPictureWidth / 2) / kPictureWidth;
  if (h > h_full) {
    h = h_full;
    w = (h_full * kPictureWidth + kPictureHeight / 2) / kPictureHeight;
  }
  const int left = static_cast<int>((w_full - w) / 2);
  const int top = static_cast<int>((h_full - h) / 2);
  return {left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
}

int bounded_window_scale(int requested, platform::WindowSize usable, std::ostream& log) {
  if (requested < 2) return 1;
  if (usable.width <= 0 || usable.height <= 0) return requested;
  // Whole-number division rounds down, and a display smaller than the picture still gets scale 1.
  const int largest = std::max(1, std::min(usable.width / kPictureWidth, usable.height / kPictureHeight));
  if (requested <= largest) return requested;
  log << "[host] window scale " << requested << " does not fit the display's " << usable.width << "x"
      << usable.height << "; scale " << largest << "\n";
  return largest;
}

}  // namespace talvok
