/*
 * Draws the list of rooms, with the action rows below it, and the small message dialog. The
 * selected row is a single number that runs through the rooms and on into the action rows, so the
 * list needs the room count both to place its window and to number the actions.
 */
#include "lobby_layout.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

constexpr int kVisibleRooms = 5;

u32 mode_tag_colour(const RoomRow& room) {
  // The royale flag decides before the tag's text is looked at.
  if (room.royale) return 0xFFB03020;
  return room.mode_tag == "[2v2 TAG]" ? 0xFF7040A0 : 0xFF4A5462;
}

void draw_room_row(Canvas& canvas, const RoomRow& room, int y, bool sel) {
  constexpr u32 kText = 0xFF102030;
  draw_button_box(canvas, 18, y, 444, 24, sel);
  draw_face(canvas, room.host_fighter, 26, y + 2, 20);
  // The badge's width plus a gap of 3, or 0 without a tag. It moves the name right and takes the
  // same amount from its 138 pixels: t of 40 leaves 98, or 158 unscaled, so the name still ends
  // before the host column.
  const int t = room.mode_tag.empty()
                    ? 0
                    : draw_badge(canvas, 54, y + 6, room.mode_tag, mode_tag_colour(room), 0xFFFFF0D0, 0.42f) + 3;
  const std::string name = fit_text(room.room_name, static_cast<int>(static_cast<float>(138 - t) / 0.62f), false);
  text_scaled(canvas, 54 + t, y + 5, name, kText, 0.62f, sel);
  text_scaled(canvas, 198, y + 5, fit_text(room.host_name, 167, false), kText, 0.62f, sel);
  text_scaled(canvas, 308, y + 5, room.format_text, kText, 0.62f, sel);
  draw_ping_bars(canvas, 360, y + 7, room.ping_ms);
  // A negative ping gets no number, though the bars are still called with it.
  if (room.ping_ms >= 0) text_scaled(canvas, 378, y + 5, std::to_string(room.ping_ms), kText, 0.5f, sel);
  const std::string status =
      std::to_string(room.players) + "/" + std::to_string(room.max_players) + " " + room.status_text;
  text_scaled(canvas, 410, y + 5, status, room.waiting ? 0xFF208040 : 0xFF905010, 0.62f, sel);
}

}  // namespace

void draw_room_list_screen(Canvas& canvas, const LobbyScreenView& view) {
  draw_lobby_backdrop(canvas, view);
  draw_list_heading(canvas, view, {{"Room", 54}, {"Host", 198}, {"Format", 308}, {"Ping", 360}, {"Status", 410}},
                    0.62f);
  const int count = static_cast<int>(view.rooms.size());
  // With row 11 of 12 selected, the window starts at 7 and shows rooms 7 to 11, at y 76 to 180.
  const int first = first_shown_row(view.selected_row, count, kVisibleRooms);
  for (int k = first; k < std::min(first + kVisibleRooms, count); ++k) {
    // When an action row is selected its number is at least count, so no room is highlighted.
    draw_room_row(canvas, view.rooms[static_cast<std::size_t>(k)], 76 + 26 * (k - first), k == view.selected_row);
  }
  if (view.rooms.empty()) draw_wrapped(canvas, view.help_text, 404, 0.7f, 38, 100, 14, 0xFF304860);
  draw_action_rows(canvas, view, count, 220);
  if (!view.status_detail.empty()) {
    text_scaled(canvas, 248, 218, fit_text(view.status_detail, 366, false), 0xFF903010, 0.6f, false);
  }
  draw_hint_bar(canvas, view.hints, "");
}

void draw_lobby_message_screen(Canvas& canvas, const LobbyScreenView& view) {
  draw_lobby_backdrop(canvas, view);
  draw_dialog_panel(canvas, 70, 75, 340, 110, kDialogFill);
  const MenuPicture& icon = menu_picture_set().butterfly;
  // Drawn after the panel because it overlaps the panel's top right corner.
  if (icon.loaded()) canvas_draw_picture(canvas, icon, 0, 0, 64, 64, 360, 49, 255);
  text(canvas, 240 - text_width(view.subtitle) / 2, 82, view.subtitle, 0xFF103048, false);
  const std::vector<std::string> status = wrap_text(view.status_line, 310, 0.72f);
  for (std::size_t i = 0; i < status.size(); ++i) {
    text_centred(canvas, 240, 111 + 14 * static_cast<int>(i), status[i], 0xFF202830, 0.72f, false);
  }
  const std::vector<std::string> help = wrap_text(view.help_text, 310, 0.6f);
  // The help follows the status text with a gap of 4: two status lines put it at y 143.
  const int top = 111 + 14 * static_cast<int>(status.size()) + 4;
  for (std::size_t i = 0; i < help.size(); ++i) {
    text_centred(canvas, 240, top + 12 * static_cast<int>(i), help[i], 0xFF405060, 0.6f, false);
  }
  draw_hint_bar(canvas, view.hints, "");
}

}  // namespace talvok
