#pragma once
// A drawn canvas's pixels as the tests read them: one at (x, y), and how many differ from the
// background.
#include <cstddef>

#include "talvok/canvas/canvas.h"

namespace talvok::testing {

inline u32 at(const Canvas& canvas, int x, int y) { return canvas.pixels[static_cast<std::size_t>(y) * 480 + x]; }

inline int changed(const Canvas& canvas, u32 background = 0xFF000000) {
  int count = 0;
  for (u32 p : canvas.pixels) count += p != background;
  return count;
}

}  // namespace talvok::testing
