/*
 * Draws the set score plate, centred across the surface, and the diamond pips for rounds won at
 * both sides. The score is first turned into a short list of texts with colours and sizes, and
 * each is measured before anything is drawn, because the plate's width and left edge depend on
 * their sum. The plate goes down first and the texts over it. The pips write straight to the
 * layer's pixels, so that code does its own clipping and marking.
 */
#include <vector>

#include "panels/overlay_units.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_pictures.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kGold = 0xFFAE9A3A;
constexpr u32 kDark = 0xFF06081A;
constexpr u32 kLabel = 0xD8E4F0;
constexpr u32 kOutline = 0x06081A;

struct Item {
  std::string text;
  u32 colour;
  int size;
};

// With wins {1, 3} and winner 1 the items read opponent, "WINS", "3-1": the winner's count comes
// first whichever side won. An undecided set keeps P1 on the left.
std::vector<Item> items_of(const SetScoreView& v, int u) {
  if (v.decided) {
    // Every value but 0 becomes 1, so both winner and 1 - winner stay inside the two win counts.
    const int winner = v.winner == 0 ? 0 : 1;
    return {{winner == 0 ? "P1" : v.opponent, kLabel, 8 * u},
            {"WINS", kLabel, 8 * u},
            {std::to_string(v.wins[winner]) + "-" + std::to_string(v.wins[1 - winner]), 0xFFFFFF, 10 * u}};
  }
  return {{"P1", kLabel, 8 * u},
          {std::to_string(v.wins[0]), 0xFFFFFF, 10 * u},
          {"-", kLabel, 8 * u},
          {std::to_string(v.wins[1]), 0xFFFFFF, 10 * u},
          {v.opponent, kLabel, 8 * u}};
}

void draw_plate(const OverlaySurface& s, int x0, int plate, int u) {
  const PictureView strip = menu_picture(3);
  // The source rectangles below reach column 459 and row 62, so the picture must be larger than
  // both.
  if (strip.pixels != nullptr && strip.width > 459 && strip.height > 62) {
    overlay_blit_picture(s, strip, {300, 38, 160, 25}, {x0, 45 * u, plate, 11 * u});
    overlay_blit_picture(s, strip, {300, 36, 160, 2}, {x0, 43 * u, plate, 2 * u});
    overlay_blit_picture(s, strip, {300, 19, 160, 2}, {x0, 56 * u, plate, 2 * u});
    overlay_blit_picture(s, strip, {300, 21, 160, 5}, {x0, 58 * u, plate, 3 * u});
  } else {
    overlay_fill_rect(s, x0, 43 * u, plate, 15 * u, 0xF0151434);
    overlay_fill_rect(s, x0, 43 * u, plate, 2 * u, kGold);
    overlay_fill_rect(s, x0, 56 * u, plate, 2 * u, kGold);
  }
  for (const int cap : {x0, x0 + plate - u}) overlay_fill_rect(s, cap, 43 * u, u, 15 * u, kGold);
  overlay_fill_rect(s, x0 - u, 43 * u, u, 15 * u, kDark);
  overlay_fill_rect(s, x0 + plate, 43 * u, u, 15 * u, kDark);
}

}  // namespace

void draw_set_score(const OverlaySurface& s, const SetScoreView& view) {
  const int u = unit_u(s);
  const std::string title = view.decided ? "SET" : "FT" + std::to_string(view.target);
  const std::vector<Item> items = items_of(view, u);
  const int title_width = text_width(s, title, 8 * u, true);
  int joined = 0;
  std::vector<int> widths;
  for (const Item& item : items) {
    widths.push_back(text_width(s, item.text, item.size, true));
    joined += widths.back();
  }
  // Gaps lie between items only: five items take four gaps, 12 * u.
  joined += 3 * u * static_cast<int>(items.size() - 1);
  // The 19 units are a 6 margin, 3 before the divider, 1 for it, 3 after it and a 6 margin; the
  // drawing positions below must add up to the same.
  const int plate = joined + title_width + 19 * u, x0 = (s.width - plate) / 2;
  draw_plate(s, x0, plate, u);
  const int middle = 43 * u + 15 * u / 2;
  hud_text_drawn(s, x0 + 6 * u, middle - 4 * u, title, 0xF2D27A, 8 * u, true, kOutline, outline_of(8 * u));
  overlay_fill_rect(s, x0 + 6 * u + title_width + 3 * u, 47 * u, u, 7 * u, kGold);
  int x = x0 + title_width + 13 * u;
  for (std::size_t i = 0; i < items.size(); ++i) {
    hud_text_drawn(s, x, middle - items[i].size / 2, items[i].text, items[i].colour, items[i].size, true, kOutline,
                   outline_of(items[i].size));
    x += widths[i] + 3 * u;
  }
}

void draw_round_pips(const OverlaySurface& s, int pips, std::array<int, 2> rounds_won, bool nameplates) {
  const double d = unit_d(s);
  const int r = sized(4.5, d, 3), y0 = rnd((nameplates ? 80 : 59) * d) - r, o = sized(3, d, 2) + 2 * r;
  const int e = sized(1, d, 1), m = rnd(16 * d);
  s.mark(0, y0 - 1, s.width, y0 + 2 * r + 3);  // pips at both sides
  if (s.pixels == nullptr) return;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < pips; ++i) {
      // Pip 0 is the outermost on each side, so won rounds fill from the screen's edges inwards.
      const int cx = side == 0 ? m + o * i + r : s.width - o * i - r - m, cy = y0 + r;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          // Summed distances make a diamond. With r = 4 and e = 1 only distance 4 is rim, and 0 to
          // 3 take the fill colour.
          const int distance = std::abs(dx) + std::abs(dy);
          const int x = cx + dx, y = cy + dy;
          if (distance > r || x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
          const u32 word = r - distance < e ? 0xFFC8A040 : i < rounds_won[side] ? 0xFFF0C040 : 0xD80D1826;
          s.pixels[static_cast<std::size_t>(y) * s.width + x] = word;
        }
      }
    }
  }
}

}  // namespace talvok
