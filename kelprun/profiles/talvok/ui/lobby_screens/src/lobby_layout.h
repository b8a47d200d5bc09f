#pragma once
#include <array>
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/menu_pages/lobby_views.h"

// The pieces of layout the lobby's screens share, and text placement helpers.
namespace talvok {

inline constexpr u32 kListPanelFill = 0xE0D8D8A0;
inline constexpr u32 kDialogFill = 0xF0D8D8A0;
inline constexpr u32 kRoomLineColour = 0xFF607080;
inline constexpr std::array<u32, 4> kSlotColours = {0xFFE04848, 0xFF4878E8, 0xFF40B060, 0xFFE8C030};

// The common start of the full-screen pictures: false without the system font; else the menu
// pictures (and the faces when asked) loaded and the canvas holding the game's picture.
bool start_lobby_canvas(Canvas& canvas, const u32* pixels, int width, int height, bool with_faces);

// The slot's colour; the room's grey for a slot outside 0-3 (a peer's number).
u32 slot_colour(int slot);

// A battle-royale chat line's colour: the slot's colour darkened (alpha kept); the room's grey
// for the room's own lines and for a slot number outside 0-3 (it comes from a peer).
u32 chat_line_colour(int slot);
// The results' slots by games won, the set's winner first among equal wins, ties in slot order.
std::array<int, 4> royale_standing_order(const PostMatchView& post);
// The end of a typed text that fits the keyboard's field with its caret: whole UTF-8 characters
// dropped from the front.
std::string keyboard_visible_text(const std::string& text);

int line_height();
// int(width * scale), the width placements use; int(width * scale + 0.5), the drawn width.
int truncated_width(const std::string& s, float scale);
int rounded_width(const std::string& s, float scale);
// Scaled text placed with its right edge (x = right - int(width * scale)) or centre
// (x = centre + int(width * -scale) / 2) on the given column.
void text_right(Canvas& canvas, int right, int y, const std::string& s, u32 colour, float scale, bool shadow);
void text_centred(Canvas& canvas, int centre, int y, const std::string& s, u32 colour, float scale, bool shadow);

// The card panel (fighter cards, the players' panels, the results rows).
void draw_card_panel(Canvas& canvas, int x, int y, int w, int h);
// The dark band under a screen's first line of room facts.
void draw_room_bar(Canvas& canvas, int h);
// The list screens' panel, title, status and column heads (at y = 60, scale given) and rule.
struct ColumnHead {
  const char* text;
  int x;
};
void draw_list_heading(Canvas& canvas, const LobbyScreenView& view, const std::vector<ColumnHead>& heads, float scale);
// The first row a window of `visible` rows shows of `count` rows with the cursor on `cursor`.
int first_shown_row(int cursor, int count, int visible);
// The view's action rows stacked above the bottom of a list panel, after `list_rows` list rows.
void draw_action_rows(Canvas& canvas, const LobbyScreenView& view, int list_rows, int width);
// The quick-chat menu over the dimmed screen.
void draw_quick_chat(Canvas& canvas, const LobbyScreenView& view);
// The wrapped lines of a text at a scale, each drawn at (x, top + pitch * i).
void draw_wrapped(Canvas& canvas, const std::string& s, int width, float scale, int x, int top, int pitch,
                  u32 colour);

}  // namespace talvok
