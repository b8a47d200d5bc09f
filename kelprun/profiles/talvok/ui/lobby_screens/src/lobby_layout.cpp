/*
 * Holds the text placement and shared pieces from which the lobby's screens are put together.
 * Right-aligned and centred text go through the same width measure, which depends on the font
 * currently set for the canvas. List screens combine the heading, the scrolling window and the
 * action rows, which share one numbering for the selection. The panels and menus draw straight
 * onto the canvas, so callers must draw what lies beneath them first.
 */
#include "lobby_layout.h"

#include <algorithm>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {

u32 slot_colour(int slot) {
  // The range is tested before the cast, as a negative slot would turn into a huge index.
  return slot >= 0 && slot < 4 ? kSlotColours[static_cast<std::size_t>(slot)] : kRoomLineColour;
}

int line_height() { return pgf_text_height(canvas_pgf_font()); }

int truncated_width(const std::string& s, float scale) {
  return static_cast<int>(static_cast<float>(text_width(s)) * scale);
}

// Differs from the truncated width by up to a pixel: 101 at 0.5 gives 51 here and 50 there.
int rounded_width(const std::string& s, float scale) {
  return static_cast<int>(static_cast<float>(text_width(s)) * scale + 0.5f);
}

void text_right(Canvas& canvas, int right, int y, const std::string& s, u32 colour, float scale, bool shadow) {
  text_scaled(canvas, right - truncated_width(s, scale), y, s, colour, scale, shadow);
}

void text_centred(Canvas& canvas, int centre, int y, const std::string& s, u32 colour, float scale, bool shadow) {
  // The scale is negated before the cut, and both the cast and the division cut toward zero: width
  // 101 at 0.5 gives -50, then -25. Placement can shift by a pixel if this is rearranged.
  const int half = static_cast<int>(static_cast<float>(text_width(s)) * -scale) / 2;
  text_scaled(canvas, centre + half, y, s, colour, scale, shadow);
}

void draw_card_panel(Canvas& canvas, int x, int y, int w, int h) {
  menu_pictures();
  const MenuPicture& panels = menu_picture_set().panels;
  // Without the panel picture a flat fill stands in, so the card's contents still have a
  // background.
  if (panels.loaded()) {
    draw_picture_slice(canvas, panels, 2, 330, 174, 108, 12, x, y, w, h, 255);
  } else {
    canvas_fill_rect(canvas, x, y, w, h, kListPanelFill);
  }
}

void draw_room_bar(Canvas& canvas, int h) { canvas_gradient_rect(canvas, 0, 27, 480, h, 0xC0081018, 0xA0101828); }

void draw_list_heading(Canvas& canvas, const LobbyScreenView& view, const std::vector<ColumnHead>& heads,
                       float scale) {
  draw_dialog_panel(canvas, 8, 30, 464, 218, kListPanelFill);
  text(canvas, 20, 37, view.subtitle, 0xFF103048, false);
  text_right(canvas, 458, 41, view.status_line, 0xFF304860, 0.55f, false);
  for (const ColumnHead& head : heads) text_scaled(canvas, head.x, 60, head.text, 0xFF6A4A10, scale, false);
  canvas_fill_rect(canvas, 20, 72, 440, 1, 0x80304860);
}

int first_shown_row(int cursor, int count, int visible) {
  // The cursor sits on the window's last row once it has moved that far: cursor 5 of 10 rows with
  // 4 visible starts at 2. The upper bound is held at 0 or more because std::clamp needs its
  // bounds in order when the list is shorter than the window.
  return std::clamp(cursor - (visible - 1), 0, std::max(count - visible, 0));
}

void draw_action_rows(Canvas& canvas, const LobbyScreenView& view, int list_rows, int width) {
  const int n = static_cast<int>(view.row_labels.size());
  for (int i = 0; i < n; ++i) {
    // Counted up from the bottom, so the last row is at 214 however many there are; two rows lie
    // at 192 and 214.
    const int y = 236 + 22 * (i - n);
    // Selection numbers run on from the list: after 5 list rows, the first action is row 5.
    draw_button_box(canvas, 18, y, width, 20, list_rows + i == view.selected_row);
    text_scaled(canvas, 30, y + 3, view.row_labels[static_cast<std::size_t>(i)], 0xFF102030, 0.68f, false);
  }
}

void draw_quick_chat(Canvas& canvas, const LobbyScreenView& view) {
  canvas_fill_rect(canvas, 0, 0, 480, 272, 0x60000000);
  const int n = static_cast<int>(view.chat_choices.size());
  // The panel grows with the choices and stays centred: five give a height of 115 and a t of 78.
  const int g = 17 * n + 30;
  const int t = (272 - g) / 2;
  draw_dialog_panel(canvas, 140, t - 4, 200, g, kDialogFill);
  text(canvas, 152, t + 2, "Quick Chat", 0xFF103048, false);
  // Counts from 1 because the number is printed; the list index and the cursor count from 0.
  for (int k = 1; k <= n; ++k) {
    const int y = t + 22 + 17 * (k - 1);
    draw_button_box(canvas, 148, y, 184, 15, k == view.chat_cursor + 1);
    text_scaled(canvas, 156, y + 1, std::to_string(k) + "  " + view.chat_choices[static_cast<std::size_t>(k - 1)],
                0xFF102030, 0.66f, false);
  }
}

void draw_wrapped(Canvas& canvas, const std::string& s, int width, float scale, int x, int top, int pitch,
                  u32 colour) {
  // There is no limit on the number of lines, so the caller must leave enough room below.
  const std::vector<std::string> lines = wrap_text(s, width, scale);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text_scaled(canvas, x, top + pitch * static_cast<int>(i), lines[i], colour, scale, false);
  }
}

}  // namespace talvok
