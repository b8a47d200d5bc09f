/*
 * Draws a centred strip near the top of the surface with a pulsing dot, a live label, the watcher
 * count and the score. All three texts are measured first, since the total width gives the left
 * edge; then come the bar, the dot and the texts from left to right.
 */
#include <cmath>
#include <numbers>

#include "panels/overlay_units.h"
#include "panels/panel_texts.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kOutline = 0x08101C;

}  // namespace

void draw_watching_banner(const OverlaySurface& s, const SpectateStatus& status, kelprun::u64 frame) {
  const double d = unit_d(s);
  // A count of 0 or less still reads "1 WATCHING".
  const std::string texts[3] = {"LIVE", std::to_string(std::max(status.watchers, 1)) + " WATCHING",
                                spectated_score_text(status.score_text)};
  const int t = sized(5.4, d, 8), q = sized(5, d, 5), g = sized(3.5, d, 4), a = sized(0.5, d, 1);
  const int sp = sized(2.5, d, 3), y0 = sized(2, d, 2), h = 2 * y0 + a + t;
  const float r = static_cast<float>(std::max(2 * d, 2.0));
  // Must equal the steps taken below: q, the dot's 2 * r, sp, then g + sp + g before each of the
  // last two texts, and q at the end.
  int widths[3], total = 3 * sp + 4 * g + 2 * q + static_cast<int>(2 * r);
  for (int i = 0; i < 3; ++i) total += widths[i] = text_width(s, texts[i], t, true);
  const int x0 = (s.width - total) / 2;
  s.mark(x0, y0 - 1, x0 + total, y0 + h + 2);
  for (int row = y0; row < y0 + h; ++row) {
    const bool edge = row == y0 || row == y0 + h - 1;
    const u32 colour = row >= y0 + h - a ? 0xB09CC4E4 : 0xC80A121C;
    // The first and last rows are one pixel shorter at each end, which takes off the bar's
    // corners.
    for (int x = edge ? x0 + 1 : x0; x <= (edge ? x0 + total - 2 : x0 + total - 1); ++x) {
      overlay_blend_pixel(s, x, row, colour, 255);
    }
  }
  const int ty = y0 + (h - a - t) / 2;
  const float dot_y = static_cast<float>(ty) + static_cast<float>(t) / 2;
  const float pulse_x = static_cast<float>(x0 + q) + r;
  // One cycle lasts 60 frames: 0.75 at frame 0, 1.0 at frame 15, 0.5 at frame 45, giving alphas
  // 191, 255 and 127.
  const double pulse = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * static_cast<double>(frame % 60) / 60);
  overlay_disc(s, pulse_x, dot_y, r + 1, 0xE008101C);
  overlay_disc(s, pulse_x, dot_y, r, static_cast<u32>(pulse * 255) << 24 | 0xFF3A3A);
  const float separator = static_cast<float>(std::max(0.8 * d, 1.0));
  const u32 colours[3] = {0xFFFFFF, 0xB8C8D8, 0x48E4FF};
  int x = x0 + q + sp + static_cast<int>(2 * r);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      overlay_disc(s, static_cast<float>(x + g), dot_y, separator, 0xFF48E4FF);
      x += g + sp + g;
    }
    hud_text_drawn(s, x, ty, texts[i], colours[i], t, true, kOutline, outline_of(t));
    x += widths[i];
  }
}

}  // namespace talvok
