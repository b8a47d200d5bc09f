/*
 * Draws the online match's nameplates and the link figures in the lower right corner. One set of
 * sizes, derived from the layer width, is passed to all the drawing steps. The layout is either
 * two mirrored plates at the screen edges or four slots across the top, and a preview number can
 * replace live data with samples. The network box is drawn last and is left out for spectators.
 */
#include <cstdio>

#include "panels/nameplate_marks.h"
#include "panels/overlay_units.h"
#include "panels/panel_texts.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kOutline = 0x08101C;
constexpr u32 kLabel = 0xD8E4F0;
constexpr u32 kSlotColours[4] = {0xE04848, 0x4878E8, 0x40B060, 0xE8C030};

struct TitleColour {
  const char* title;
  u32 colour;
};
constexpr TitleColour kTitleColours[] = {{"ACADEMY", 0x3A8048},  {"3RD SEAT", 0x2F6FB0},     {"LIEUTENANT", 0x7A4FB5},
                                         {"CAPTAIN", 0xC8A040},  {"HEAD CAPTAIN", 0xD0702A}, {"VELDRANOX", 0xF0E8C8}};

// The match is exact, so a title outside the table, such as the sample "UNRANKED", gets the
// neutral grey.
u32 rank_title_colour(const std::string& title) {
  for (const TitleColour& row : kTitleColours) {
    if (title == row.title) return row.colour;
  }
  return 0x4A5462;
}

void text(const OverlaySurface& s, int x, int y, const std::string& line, u32 colour, int size) {
  hud_text_drawn(s, x, y, line, colour, size, true, kOutline, outline_of(size));
}

// sizes_of fills this by position, so the field order must match its initializer list.
struct Sizes {
  double d;
  int small, name, rank, y0, h, w, m, a;
};

Sizes sizes_of(const OverlaySurface& s) {
  const double d = unit_d(s);
  return {d, sized(4.8, d, 7), sized(5.8, d, 8), sized(4.4, d, 7), sized(54, d, 40),
          sized(11, d, 11), sized(150, d, 150), sized(8, d, 6), sized(0.5, d, 1)};
}

void draw_points(const OverlaySurface& s, const Sizes& z, int side, const SideCard& card) {
  const std::string sp = std::to_string(card.points) + " SP", sr = std::to_string(card.rating) + " SR";
  const int b = sized(3.5, z.d, 4), w1 = text_width(s, sp, z.small, true), w2 = text_width(s, sr, z.small, true);
  const int inset = sized(40, z.d, 30), y = sized(2, z.d, 2);
  // On the right the whole group, both texts and the 2b gap between them, is measured so that it
  // ends at the inset.
  const int x = side == 0 ? inset : s.width - inset - 2 * b - w1 - w2;
  text(s, x, y, sp, kLabel, z.small);
  const float dot = static_cast<float>(std::max(0.8 * z.d, 1.0));
  // The dot sits in the middle of the 2b gap, and the second text starts after it.
  const float cx = static_cast<float>(x + w1 + b), cy = static_cast<float>(y + 0.48 * z.small);
  overlay_disc(s, cx, cy, dot + 1, 0xE008101C);
  overlay_disc(s, cx, cy, dot, 0xFF48E4FF);
  text(s, x + w1 + 2 * b, y, sr, kLabel, z.small);
}

void draw_rank_title(const OverlaySurface& s, const Sizes& z, int side, const std::string& title) {
  // Table colours carry no alpha byte, so full alpha is added before blending; it is masked off
  // again for the text, whose colours have none.
  const u32 c = lerp_colour(rank_title_colour(title) | 0xFF000000, 0xFF8A96A4, 0.35);
  const int ry = z.y0 + z.h + sized(1.5, z.d, 1);
  // The diamond's outer corner lies on the margin m, mirrored on the right. The title follows it
  // inward after a gap.
  const double q = std::max(2.6 * z.d, 2.0), cx = side == 0 ? z.m + q : s.width - z.m - q;
  draw_rank_badge(s, cx, ry + z.rank / 2.0, q, z.d, c);
  const int gap = sized(2.5, z.d, 3), width = text_width(s, title, z.rank, true);
  const int x = side == 0 ? static_cast<int>(z.m + 2 * q) + gap : static_cast<int>(s.width - z.m - 2 * q) - gap - width;
  text(s, x, ry, title, lerp_colour(c, 0xFFD8E4F0, 0.35) & 0xFFFFFF, z.rank);
}

void draw_side(const OverlaySurface& s, const Sizes& z, int side, bool has_card, const SideCard& card) {
  // A negative points or rating value hides the pair, while the rest of the plate is still drawn.
  if (has_card && card.points >= 0 && card.rating >= 0) draw_points(s, z, side, card);
  overlay_fade_bar(s, side == 0 ? 0 : s.width - z.w, z.y0, z.w, z.h, 0xB80E1622, side == 0, 0.3f, 0xA09CC4E4, z.a);
  // The emblem and the name are each centred in the part of the bar below its line of thickness a.
  // At width 480 the bar starts at 54, the emblem at 55 and the name at 56.
  const int emblem = sized(10, z.d, 10), emblem_top = z.y0 + z.a + (z.h - sized(9, z.d, 9) - z.a) / 2;
  const int name_y = z.y0 + z.a + (z.h - z.a - z.name) / 2;
  // With a card, the name moves inward past the emblem: 10 + 3 + 8 = 21 at width 480, against 8
  // without one.
  const int outer = has_card ? emblem + sized(3, z.d, 3) + z.m : z.m;
  if (has_card) draw_nameplate_emblem(s, z.d, side == 0 ? z.m : s.width - emblem - z.m, emblem_top);
  const std::string name = has_card ? card.name : side == 0 ? "P1" : "P2";
  const int x = side == 0 ? outer : s.width - outer - text_width(s, name, z.name, true);
  text(s, x, name_y, name, 0xFFFFFF, z.name);
  if (has_card && !card.rank_title.empty()) draw_rank_title(s, z, side, card.rank_title);
}

void draw_two_sides(const OverlaySurface& s, const Sizes& z, const NameplateInputs& in) {
  const SideCard samples[2] = {{"Sample 1", "CAPTAIN", 25, 1516}, {"Sample 2", "LIEUTENANT", 18, 1488}};
  for (int side = 0; side < 2; ++side) {
    const bool preview = in.hud_preview == 1;
    // The preview replaces both sides whole, so live cards never mix with samples.
    draw_side(s, z, side, preview || in.has_side_card[side], preview ? samples[side] : in.side_cards[side]);
  }
}

void draw_royale(const OverlaySurface& s, const Sizes& z, const NameplateInputs& in) {
  // At width 480 each slot is 120 wide, starting at 4, 124, 244 and 364. Its bar is 112 wide,
  // leaving 8 between neighbours.
  const int slot_width = s.width / 4, first = sized(4, z.d, 3), bar_top = sized(52, z.d, 40);
  const int bar_height = sized(10, z.d, 10), name_size = sized(8, z.d, 8);
  for (int i = 0; i < 4; ++i) {
    const bool preview = in.hud_preview == 2, has_card = preview || in.has_slot_card[i];
    const RoyaleSlotCard card = preview ? RoyaleSlotCard{"Sample " + std::to_string(i + 1), "UNRANKED", i == 0}
                                        : in.slot_cards[i];
    // An empty slot is never marked as this player, whatever its card holds.
    const bool you = has_card && card.this_player;
    const int x = first + i * slot_width;
    overlay_fade_bar(s, x, bar_top, slot_width - z.m, bar_height, you ? 0xC0183048 : 0xB00E1622, true, 0.15f,
                     you ? 0xD048E4FF : kSlotColours[i] | 0xA0000000, z.a);
    if (has_card) {
      draw_nameplate_emblem(s, 0.9 * z.d, x + sized(2, z.d, 2), bar_top + (bar_height - name_size - z.a) / 2 + z.a);
    }
    const std::string name = has_card ? card.name : "P" + std::to_string(i + 1);
    // At width 480 the name starts 13 into its slot and may take 105, so it ends within the slot's
    // 120.
    const int room = slot_width - (sized(6, z.d, 6) + sized(9, z.d, 9));
    // The suffix is measured along with the name, so a long name is shortened and the "(YOU)" mark
    // stays whole.
    const std::string shown = fitted_royale_name(name, you ? "  (YOU)" : "", [&](const std::string& line) {
      return text_width(s, line, name_size, true) <= room;
    });
    text(s, x + sized(4, z.d, 4) + sized(9, z.d, 9), bar_top + z.a + (bar_height - z.a - name_size) / 2, shown,
         you ? 0xFFF0A0 : 0xFFFFFF, name_size);
    if (has_card && !card.rank_title.empty()) {
      const u32 colour = lerp_colour(rank_title_colour(card.rank_title) | 0xFF000000, 0xFFD8E4F0, 0.45);
      text(s, x + sized(2, z.d, 2), bar_top + bar_height + sized(1, z.d, 1), card.rank_title, colour & 0xFFFFFF,
           z.rank);
    }
  }
}

struct Figure {
  std::string text;
  u32 colour;
  bool label;
};

void draw_network_box(const OverlaySurface& s, const Sizes& z, const NameplateInputs& in) {
  const double d = z.d;
  // A negative round trip counts as unmeasured even when the link is flagged as measured.
  const bool measured = in.hud_preview == 1 || (in.link_measured && in.link.round_trip_ms >= 0);
  const LinkFigures link = in.hud_preview == 1 ? LinkFigures{53, 2, 1} : in.link;
  // The cap keeps the figure to three digits, so the box width stays steady.
  const int rtt = std::min(link.round_trip_ms, 999);
  char rtt_text[16];
  // The dashed format has no conversion, so the extra argument is ignored.
  std::snprintf(rtt_text, sizeof rtt_text, measured ? "%03dms" : "---ms", rtt);
  const u32 rtt_colour = !measured ? 0x687482 : rtt <= 59 ? 0x50E890 : rtt <= 119 ? 0xF0C040 : 0xF06060;
  // Bars and colour use different limits: 110 ms is amber with two bars, 130 ms red with two bars.
  // Both come from the round trip, while the badge's state comes from the rollback frames.
  const int lit = !measured ? 0 : rtt <= 59 ? 4 : rtt <= 99 ? 3 : rtt <= 159 ? 2 : 1;
  const int state = !measured ? 0 : link.rollback_frames <= 2 ? 1 : link.rollback_frames <= 5 ? 2 : 3;
  const u32 rollback_colour = state == 0 ? 0x687482 : state == 1 ? 0x50E890 : state == 2 ? 0xF0C040 : 0xF06060;
  const Figure figures[6] = {{"RTT:", kLabel, true},
                             {rtt_text, rtt_colour, false},
                             {"Delay:", kLabel, true},
                             {std::to_string(link.input_delay) + "F", 0xFFFFFF, false},
                             {"Rollback:", kLabel, true},
                             {std::to_string(link.rollback_frames) + "F", rollback_colour, false}};
  const int t = sized(5, d, 8), value_gap = sized(1.5, d, 2), label_gap = sized(4, d, 4);
  int widths[6], items = 0;
  for (int i = 0; i < 6; ++i) {
    widths[i] = text_width(s, figures[i].text, t, true);
    // A wider gap goes before a label than before its value. The drawing loop below must add the
    // same gaps or the text would not fill the measured width.
    items += widths[i] + (i == 0 ? 0 : figures[i].label ? label_gap : value_gap);
  }
  const int p = sized(3, d, 3), b = sized(8, d, 8), area = sized(9, d, 9), lead = sized(14, d, 14);
  const int gap4 = sized(4, d, 4), box_h = std::max(t, b) + 2 * p;
  // The width is summed first because the box is fixed to the right edge. From the left come lead,
  // texts, bars and badge, with gap4 between the last three; gap4 + p remains at the right.
  const int box_w = items + p + b + area + lead + 3 * gap4;
  const int box_x = s.width - box_w, box_y = s.height - gap4 - box_h;
  overlay_fade_bar(s, box_x, box_y, box_w, box_h, 0xB80A121C, false, 1.0f - static_cast<float>(lead) / box_w,
                   0x709CC4E4, z.a);
  int x = box_x + lead;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) x += figures[i].label ? label_gap : value_gap;
    text(s, x, box_y + (box_h - t) / 2, figures[i].text, figures[i].colour, t);
    x += widths[i];
  }
  const int bars_x = x + gap4, g = sized(7, d, 7), bar_gap = std::max(area / 10, 1);
  // The bars share one bottom line, set so that the tallest, g high, is centred in the box.
  const int bar_w = std::max((area - 3 * bar_gap) / 4, 1), bottom = box_y + (box_h + g) / 2;
  for (int j = 0; j < 4; ++j) {
    // Heights climb in fifths of g: for g = 7 they are 2, 4, 5 and 7.
    const int bh = std::max((j + 2) * g / 5, 2), bx = bars_x + j * (bar_w + bar_gap);
    // A backing one pixel larger all round goes down first and stays visible as an outline.
    overlay_fill_rect(s, bx - 1, bottom - bh - 1, bar_w + 2, bh + 2, 0x9008101C);
    overlay_fill_rect(s, bx, bottom - bh, bar_w, bh, j < lit ? rtt_colour | 0xFF000000 : 0x80485868);
  }
  draw_connection_badge(s, static_cast<float>(bars_x + area + gap4), static_cast<float>(box_y + (box_h - b) / 2),
                        static_cast<float>(b), state);
}

}  // namespace

void draw_online_nameplates(const OverlaySurface& s, const NameplateInputs& inputs) {
  const Sizes z = sizes_of(s);
  // Preview 2 forces the four-slot layout. Preview 1 does not override a live royale, but it still
  // puts sample figures in the network box.
  if (inputs.royale || inputs.hud_preview == 2) {
    draw_royale(s, z, inputs);
  } else {
    draw_two_sides(s, z, inputs);
  }
  if (!inputs.spectating) draw_network_box(s, z, inputs);
}

}  // namespace talvok
