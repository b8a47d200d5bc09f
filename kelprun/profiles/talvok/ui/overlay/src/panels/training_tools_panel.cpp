/*
 * Draws the training menu panel and hands each row's rectangle back to the caller through the rows
 * array. The order goes from back to front: shadow, frame, cleared interior, gradients, then for
 * each row its highlight and texts, and last the separators and the hint. A row's index in the
 * content list is also its index for the selection, the rectangles and the highlight, so
 * reordering the list changes what all of them refer to.
 */
#include <cstdio>
#include <string>

#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kRule = 0xFFF4FAFF;
constexpr u32 kOutline = 0x0A1E44;
constexpr u32 kKey = 0xC8E4FF;
constexpr u32 kActiveValue = 0x80F8FF;

struct PanelRow {
  const char* label;
  std::string value;
  bool active;
  const char* key;  // shown when the value is empty
};

// Speed is held in tenths: 5 reads "50%" and counts as active, while 10 reads "100%" and does not.
// An idle ghost recorder has neither value nor key, so its right side stays blank.
std::array<PanelRow, 7> panel_rows(const TrainingPanelState& t) {
  const auto on_off = [](bool on) { return std::string(on ? "ON" : "OFF"); };
  const std::string ghosts = t.ghost_sparring ? "ON (" + std::to_string(t.ghost_count) + ")" : "OFF";
  return {PanelRow{"Frame Data Display", on_off(t.frame_data), t.frame_data, "F5"},
          PanelRow{"Input Display", on_off(t.input_display), t.input_display, ""},
          PanelRow{"Dummy Recording", on_off(t.recording_panel), t.recording_panel, "F10"},
          PanelRow{"Ghost Sparring", ghosts, t.ghost_sparring, ""},
          PanelRow{"Record Ghost", t.ghost_recording ? "REC" : "", t.ghost_recording, ""},
          PanelRow{"Playback Speed", std::to_string(t.speed_tenths * 10) + "%", t.speed_tenths != 10, ""},
          PanelRow{"Reset Position", "", false, "F12"}};
}

// Preview 3 pins the highlight to row 1 and ignores both selection and pointer. Otherwise the
// selected row and the row under the pointer can be lit at once. The pointer is a fraction of the
// surface: 0.5 on a width of 960 is pixel 480.
bool highlighted(const OverlaySurface& s, const TrainingPanelState& t, const OverlayHitRect& rect, int row) {
  if (t.hud_preview == 3) return row == 1;
  const int px = static_cast<int>(t.pointer_x * static_cast<float>(s.width));
  const int py = static_cast<int>(t.pointer_y * static_cast<float>(s.height));
  return row == t.selected_row || rect.contains(px, py);
}

void draw_highlight(const OverlaySurface& s, int x0, int top, int w, int r, int a) {
  for (int k = 0; k < w; ++k) {
    // The divisor w - 1 lets the last column reach the end colour exactly; the floor of 1 avoids
    // dividing by zero for a single column.
    const u32 colour = lerp_colour(0xB0FFFFFF, 0x40A8E0FF, static_cast<double>(k) / std::max(w - 1, 1));
    // The row's first and last lines stay unlit: with r = 20 this covers 18 lines, the same height
    // as the bar at the left.
    for (int row = top + 1; row <= top + r - 2; ++row) overlay_blend_pixel(s, x0 + k, row, colour, 255);
  }
  overlay_fill_rect(s, x0, top + 1, a, r - 2, kRule);
}

}  // namespace

void draw_training_menu_panel(const OverlaySurface& s, const TrainingPanelState& state,
                              std::array<OverlayHitRect, 7>& rows) {
  const double d = unit_d(s);
  const int t = sized(7.5, d, 10), small = sized(6, d, 9), p = sized(4, d, 3), e = sized(1, d, 1);
  const int a = sized(2, d, 2), w = sized(124, d, 150), y0 = sized(58, d, 30);
  // Where the least width outgrows the layer's right part the panel moves left, so that the
  // value column and the drop shadow (which reaches furthest right) stay in the picture.
  const int x0 = std::max(std::min(sized(350, d, 0), s.width - w - a), e);
  const int h = sized(14, d, 16), r = sized(18, d, 20);
  // The 7 has to match the number of rows in the content list; below them comes the hint line with
  // p above and under it.
  const int r0 = y0 + h + e, r1 = r0 + 7 * r, bottom = r1 + 2 * p + small;
  const int outline = outline_of(t);

  overlay_fill_rect(s, x0 + a, y0 + a, w, bottom - y0, 0xA0061020);
  overlay_fill_rect(s, x0 - e, y0 - e, w + 2 * e, bottom - y0 + 2 * e, kRule);
  // Empties the inside of the filled frame, leaving its border e wide, so that neither the frame
  // colour nor the shadow lies beneath the translucent gradients. These are direct writes, hence
  // the clipping and the null test.
  for (int row = std::max(y0, 0); row < std::min(bottom, s.height) && s.pixels != nullptr; ++row) {
    for (int column = std::max(x0, 0); column < std::min(x0 + w, s.width); ++column) {
      s.pixels[static_cast<std::size_t>(row) * s.width + column] = 0;
    }
  }
  overlay_gradient_rect(s, x0, y0, w, h, 0xEC123C92, 0xEC0B2664);
  overlay_fill_rect(s, x0, y0 + h, w, e, kRule);
  overlay_gradient_rect(s, x0, r0, w, bottom - r0, 0xCC2472C4, 0xD876C2F6);
  hud_text_drawn(s, x0 + e + p, y0 + (h - t) / 2, "TRAINING TOOLS", kWhite, t, true, kOutline, outline);

  const std::array<PanelRow, 7> content = panel_rows(state);
  for (int i = 0; i < 7; ++i) {
    const int top = r0 + i * r, text_y = top + (r - t) / 2;
    // Set before the highlight test, which reads it. Rows touch without gaps, and the rectangles
    // are filled in even when the surface has no pixels.
    rows[i] = {x0, top, w, r};
    if (highlighted(s, state, rows[i], i)) draw_highlight(s, x0, top, w, r, a);
    hud_text_drawn(s, x0 + a + p, text_y, content[i].label, kWhite, t, true, kOutline, outline);
    const bool has_value = !content[i].value.empty();
    const std::string right = has_value ? content[i].value : content[i].key;
    if (right.empty()) continue;
    const u32 colour = !has_value ? kKey : content[i].active ? kActiveValue : kWhite;
    const int width = text_width(s, right, t, true);
    hud_text_drawn(s, x0 + w - p - width, text_y, right, colour, t, true, kOutline, outline);
  }
  // Six lines part seven rows. Each lies on the first line of its row, which the highlight leaves
  // alone.
  for (int k = 1; k <= 6; ++k) overlay_fill_rect(s, x0 + p, r0 + k * r, w - 2 * p, 1, 0x30FFFFFF);
  overlay_fill_rect(s, x0 + p, r1, w - 2 * p, e, 0x80FFFFFF);
  hud_text_drawn(s, x0 + a + p, r1 + p, "R-Stick \u2195 Move  \u2194 Toggle", kKey, small, false, kOutline,
                 outline_of(small));
}

}  // namespace talvok
