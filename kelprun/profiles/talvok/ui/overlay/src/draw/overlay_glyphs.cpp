/*
 * Draws two small input glyphs straight into an OverlaySurface: an arrow for one of eight
 * directions and a chip naming a button. Both replace the pixels under them instead of blending,
 * clip to the surface, and pass their rectangle to s.mark before the first write. With null pixels
 * nothing is drawn, but the chip still returns its width.
 */
#include "talvok/overlay/overlay_glyphs.h"

#include <algorithm>
#include <cmath>

#include "talvok/input/button_prompts.h"
#include "talvok/overlay/hud_text.h"

namespace talvok {
namespace {

constexpr u32 kChipFill = 0xF0142234;
constexpr u32 kChipTop = 0xFF3E5C7A;
constexpr u32 kChipBottom = 0xFF0A121C;

void store_row(const OverlaySurface& s, int x, int y, int w, u32 word) {
  if (y < 0 || y >= s.height) return;
  for (int column = std::max(x, 0); column < std::min(x + w, s.width); ++column) {
    s.pixels[static_cast<std::size_t>(y) * s.width + column] = word;
  }
}

}  // namespace

void draw_direction_arrow(const OverlaySurface& s, int x, int y, int size, int direction, u32 colour) {
  // Directions are laid out like a numeric keypad; 5, the centre, would give a zero length and a
  // division by zero below.
  if (direction < 1 || direction > 9 || direction == 5 || s.pixels == nullptr) return;
  const double n = size;
  // Direction 9 gives dx 1 and dy -1, up and right as y grows downwards. Once normalised, along
  // and across are distances in pixels.
  double dx = (direction - 1) % 3 - 1, dy = 1 - (direction - 1) / 3;
  const double length = std::hypot(dx, dy);
  dx /= length, dy /= length;
  const double o = n / 2, reach = 0.42 * n;
  const double tail_x = o - reach * dx, tail_y = o - reach * dy, tip_x = o + reach * dx, tip_y = o + reach * dy;
  const double head = 0.57 * reach, shaft = std::max(0.09 * n, 1.0);
  s.mark(x, y, x + size, y + size);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const double px = i + 0.5, py = j + 0.5;
      const double along = (tip_x - px) * dx + (tip_y - py) * dy;
      const double across = std::fabs((px - o) * dy - (py - o) * dx);
      const bool on_shaft = (px - tail_x) * dx + (py - tail_y) * dy >= 0 && along >= 0.24 * n && across <= shaft;
      // The head's half-width grows from 0 at the tip to 0.3 n at its base, about 0.24 n back,
      // where the shaft takes over.
      const bool on_head = along >= 0 && along <= head && across <= 0.3 * n / head * along;
      const int px_x = x + i, px_y = y + j;
      if ((on_shaft || on_head) && px_x >= 0 && px_y >= 0 && px_x < s.width && px_y < s.height) {
        s.pixels[static_cast<std::size_t>(px_y) * s.width + px_x] = colour | 0xFF000000;
      }
    }
  }
}

int draw_button_chip(const OverlaySurface& s, int x, int y, int size, u32 button) {
  const PromptLabel prompt = button_prompt_label(button);
  const int text_size = std::max(3 * size / 4, 8);
  // The label goes through a surface without pixels first, because the chip must be sized and
  // filled before its text is drawn over it.
  const OverlaySurface measure{nullptr, s.width, s.height, nullptr};
  const int label = hud_text_drawn(measure, 0, 0, prompt.label, prompt.argb & 0xFFFFFF, text_size, true);
  // At size 20 a symbol chip is 22 wide, and a label 30 wide gives 30 + 10 + 2 = 42.
  const int width = (prompt.symbol ? size : label + size / 2) + 2;
  if (s.pixels == nullptr) return width;
  s.mark(x, y, x + width, y + size);
  for (int row = 0; row < size; ++row) {
    store_row(s, x, y + row, width, row == 0 ? kChipTop : row == size - 1 ? kChipBottom : kChipFill);
  }
  hud_text_drawn(s, x + (width - label) / 2, y + (size - text_size) / 2, prompt.label, prompt.argb & 0xFFFFFF,
                 text_size, true);
  return width;
}

}  // namespace talvok
