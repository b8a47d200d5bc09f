/*
 * Draws the on-screen keyboard over a lobby screen: the text field with its caret, four rows of
 * character keys, a row of wide keys and a line of button hints. All key rows share one grid of
 * ten columns, each 41 pixels wide, and the cursor's row and column refer to that grid. The field
 * shows the end of a text that is too long.
 */
#include "lobby_layout.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/button_chips.h"
#include "talvok/menu_pictures/menu_panels.h"

namespace talvok {
namespace {

constexpr int kFieldRoom = 409;
// Column bounds of the wide keys: key i covers the columns from entry i up to, but not including,
// entry i + 1.
constexpr int kWideKeyBounds[5] = {0, 2, 6, 8, 10};

void draw_field(Canvas& canvas, const TextEntryView& entry) {
  canvas_fill_rect(canvas, 26, 100, 428, 20, 0xFFF8F6EE);
  canvas_fill_rect(canvas, 26, 100, 428, 1, 0xFF0A121C);
  canvas_fill_rect(canvas, 26, 100, 1, 20, 0xFF0A121C);
  canvas_fill_rect(canvas, 26, 119, 428, 1, 0xFFB8C4D0);
  canvas_fill_rect(canvas, 453, 100, 1, 20, 0xFFB8C4D0);
  const int w = text_scaled(canvas, 34, 103, keyboard_visible_text(entry.text), 0xFF081428, 0.72f, false);
  // The caret stands one pixel after the drawn text, so an empty field has it at x 35.
  canvas_fill_rect(canvas, w + 35, 104, 2, 12, 0xFFE0A828);
}

void draw_character_row(Canvas& canvas, const TextEntryView& entry, const std::vector<std::string>& keys, int r,
                        int y) {
  for (std::size_t c = 0; c < keys.size(); ++c) {
    const int x = 37 + 41 * static_cast<int>(c);
    // The eleventh key would start at 447, so at most ten are drawn.
    if (x >= 447) break;
    const bool on = entry.cursor_row == r && entry.cursor_column == static_cast<int>(c);
    draw_menu_panel(canvas, x, y, 37, 17);
    if (on) draw_highlight_bar(canvas, x + 1, y + 1, 35, 15);
    const int lx = x + 18 - rounded_width(keys[c], 0.75f) / 2;
    text_scaled(canvas, lx, y + 2, keys[c], on ? 0xFF201808 : 0xFFF0F4FF, 0.75f, !on);
  }
}

void draw_wide_row(Canvas& canvas, const TextEntryView& entry, const std::vector<std::string>& keys, int r, int y) {
  for (std::size_t i = 0; i < keys.size() && i < 4; ++i) {
    const int b0 = kWideKeyBounds[i], b1 = kWideKeyBounds[i + 1];
    // Key 1 covers columns 2 to 5, which gives x 119 and a width of 160. The 4 taken off is the
    // gap to the next key.
    const int x = 37 + 41 * b0, width = 41 * (b1 - b0) - 4;
    // Any column within the key's span lights it, so columns 2 and 4 both select key 1.
    const bool on = entry.cursor_row == r && b0 <= entry.cursor_column && entry.cursor_column < b1;
    const bool lit = i == 0 && entry.shifted;
    const bool greyed = i == 0 && entry.fixed_case;
    // An active shift outranks the greyed look, for the tint here and for the text colour below.
    const u32 tint = lit ? 0xFF6A5420 : i == 3 ? 0xFF1E5A3C : greyed ? 0xFF2A3440 : 0xFF142234;
    draw_framed_panel(canvas, x, y, width, 17, on, tint);
    const u32 colour = on ? 0xFF201808 : lit ? 0xFFFFD866 : greyed ? 0x80F0F4FF : 0xFFF0F4FF;
    text_scaled(canvas, x + width / 2 - rounded_width(keys[i], 0.55f) / 2, y + 3, keys[i], colour, 0.55f, !on);
  }
}

void draw_hint_row(Canvas& canvas, const TextEntryView& entry) {
  const std::pair<const char*, const char*> pairs[6] = {{"", "D-Pad / Stick: Move"},
                                                        {"\xC3\x97", "Select"},
                                                        {"\xE2\x97\x8B", "Backspace"},
                                                        {"\xE2\x96\xB3", "Space"},
                                                        {"\xE2\x96\xA1", entry.fixed_case ? "-" : "Shift / Case"},
                                                        {"START", "Confirm"}};
  // Adds up the row's width at a given scale. The chip call with false serves to measure. Each
  // pair ends in a gap of 10, and callers subtract the last one.
  auto total_at = [&](float s) {
    int total = 0;
    for (const auto& [glyph, label] : pairs) {
      total += *glyph != '\0' ? draw_button_chip(canvas, 0, 0, 11, glyph, false) + 13 : 10;
      total += rounded_width(label, s);
    }
    return total;
  };
  // Starts at 0.55 and shrinks until the hints fit 428 pixels or the scale is down to about 0.4.
  float s = 0.55f;
  while (total_at(s) - 10 > 428 && s > 0.4f + 1e-4f) s -= 0.02f;
  int x = 240 - (total_at(s) - 10) / 2;
  const int h = static_cast<int>(static_cast<float>(line_height()) * s + 0.5f);
  for (const auto& [glyph, label] : pairs) {
    if (*glyph != '\0') {
      draw_button_chip(canvas, x, h / 2 + 219, 11, glyph, true);
      x += draw_button_chip(canvas, 0, 0, 11, glyph, false) + 3;
    }
    x += text_scaled(canvas, x, 224, label, 0xFF203040, s, false) + 10;
  }
}

}  // namespace

std::string keyboard_visible_text(const std::string& text) {
  std::size_t start = 0;
  // Drops characters from the front until the rest fits with a "_" that keeps room for the caret.
  while (start < text.size() && rounded_width(text.substr(start) + "_", 0.72f) >= kFieldRoom) {
    ++start;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  }
  return text.substr(start);
}

void draw_text_entry(Canvas& canvas, const TextEntryView& entry) {
  canvas_fill_rect(canvas, 0, 26, 480, 225, 0x90000000);
  draw_dialog_panel(canvas, 10, 72, 460, 178, kDialogFill);
  text(canvas, 26, 78, entry.label, 0xFF103048, false);
  // Length is counted in bytes: a two-byte sign such as the multiplication cross adds 2.
  const std::string counter = std::to_string(entry.text.size()) + " / " + std::to_string(entry.max_length);
  text_right(canvas, 454, 82, counter, entry.text.size() < entry.max_length ? 0xFF405060 : 0xFFB04020, 0.62f, false);
  draw_field(canvas, entry);
  for (std::size_t r = 0; r < entry.key_rows.size(); ++r) {
    const int y = 126 + 19 * static_cast<int>(r);
    // The sixth row would start at 221, so five are drawn: four of characters and one of wide
    // keys.
    if (y >= 221) break;
    if (r < 4) {
      draw_character_row(canvas, entry, entry.key_rows[r], static_cast<int>(r), y);
    } else {
      draw_wide_row(canvas, entry, entry.key_rows[r], static_cast<int>(r), y);
    }
  }
  draw_hint_row(canvas, entry);
}

}  // namespace talvok
