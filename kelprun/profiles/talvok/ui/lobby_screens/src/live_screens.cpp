/*
 * Draws the list of matches that can be watched and the screen of the one being watched. The list
 * shows a window of rows that follows the selected row, with action rows below whose numbers
 * continue after the matches. The watch screen mirrors two player panels around the score and
 * animates its status line. That animation reads a replaceable clock shared through a
 * function-local static, so a fixed clock gives a repeatable picture.
 */
#include <chrono>

#include "lobby_layout.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/setup_screen/screen_texts.h"

namespace talvok {
namespace {

// Four rows at a pitch of 34 from y = 76 end at 209, just above a single action row at 214.
constexpr int kVisibleMatches = 4;
constexpr u32 kMarkColour = 0xFF304860;

// Returns a reference so that the setter can replace the function the drawing calls. The default
// is built on first use.
std::function<std::uint64_t()>& lobby_clock() {
  static std::function<std::uint64_t()> clock = [] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
  return clock;
}

void draw_live_dot(Canvas& canvas, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      // The limit of 5 drops only the four corners of the 5 x 5 square, whose sum is 8, leaving a
      // round dot of 21 pixels.
      if (dx * dx + dy * dy <= 5) canvas_blend_pixel(canvas, cx + dx, cy + dy, 0xFFE83A3A);
    }
  }
}

void draw_live_row(Canvas& canvas, const LiveMatch& match, int y, bool sel) {
  constexpr u32 kText = 0xFF102030;
  draw_button_box(canvas, 18, y, 444, 31, sel);
  draw_mode_badge(canvas, 24, y + 9, match.mode, 0.5f);
  draw_face(canvas, match.character[0], 80, y + 3, 25);
  // Limits are in unscaled pixels: 146 at 0.6 is about 87 on screen, so the name ends near 197,
  // before the "VS" at the centre. The other name's 133 keeps it right of 218.
  text_scaled(canvas, 110, y + 3, fit_text(match.name[0], 146, false), kText, 0.6f, sel);
  draw_rank_badge(canvas, 110, y + 17, match.rank_label[0], 0.4f);
  text_centred(canvas, 206, y + 9, "VS", 0xFF8A5A00, 0.62f, false);
  text_right(canvas, 298, y + 3, fit_text(match.name[1], 133, false), kText, 0.6f, sel);
  // The empty label is replaced before measuring, because the badge's left edge is worked back
  // from the width of the text it will show.
  const std::string rank = match.rank_label[1].empty() ? "UNRANKED" : match.rank_label[1];
  draw_rank_badge(canvas, 288 - rounded_width(rank, 0.4f), y + 17, rank, 0.4f);
  draw_face(canvas, match.character[1], 304, y + 3, 25);
  text_scaled(canvas, 340, y + 7, format_score(match.set), 0xFF0A6A88, 0.8f, false);
  draw_live_dot(canvas, 391, y + 15);
  text_scaled(canvas, 397, y + 9, fit_text(std::to_string(match.watching) + " watching", 118, false), kText, 0.48f,
              sel);
  if (!match.compatible) text_scaled(canvas, 388, y + 20, "Other version", 0xFFB03010, 0.42f, false);
}

}  // namespace

// The function must be callable, since the watch screen calls it without a test.
void set_lobby_clock(std::function<std::uint64_t()> clock) { lobby_clock() = std::move(clock); }

void draw_live_list_screen(Canvas& canvas, const LobbyScreenView& view) {
  draw_lobby_backdrop(canvas, view);
  draw_list_heading(canvas, view, {{"Mode", 24}, {"Players", 80}, {"Set", 340}, {"Watching", 388}}, 0.6f);
  const int count = static_cast<int>(view.live_matches.size());
  // The selection can lie past the matches, on an action row. With 6 matches and row 7 selected,
  // the window stays on rows 2 to 5 and none of them is highlighted.
  const int first = first_shown_row(view.selected_row, count, kVisibleMatches);
  const int end = std::min(first + kVisibleMatches, count);
  for (int k = first; k < end; ++k) {
    draw_live_row(canvas, view.live_matches[static_cast<std::size_t>(k)], 76 + 34 * (k - first),
                  k == view.selected_row);
  }
  if (view.live_matches.empty()) draw_wrapped(canvas, view.help_text, 404, 0.7f, 38, 100, 14, 0xFF304860);
  // The arrows appear only when matches are hidden above or below the window.
  if (first > 0) text_scaled(canvas, 442, 62, "\xE2\x96\xB2", kMarkColour, 0.55f, false);
  if (end < count) text_scaled(canvas, 442, 202, "\xE2\x96\xBC", kMarkColour, 0.55f, false);
  draw_action_rows(canvas, view, count, 160);
  if (!view.status_detail.empty()) {
    text_scaled(canvas, 188, 218, fit_text(view.status_detail, 490, false), 0xFF903010, 0.55f, false);
  }
  draw_hint_bar(canvas, view.hints, "");
}

void draw_live_match_screen(Canvas& canvas, const LobbyScreenView& view) {
  const LiveMatch& m = view.watched_match.match;
  draw_lobby_backdrop(canvas, view);
  draw_room_bar(canvas, 20);
  // The badge's width is returned; it starts at 10, so adding 16 leaves a gap of 6 before the mode
  // badge.
  const int a = draw_badge(canvas, 10, 30, "LIVE SPECTATE", 0xFFD03030, 0xFFFFFFFF, 0.62f);
  draw_mode_badge(canvas, a + 16, 30, m.mode, 0.62f);
  // A count below 1 is shown as 1.
  text_right(canvas, 470, 32, std::to_string(m.watching < 1 ? 1 : m.watching) + " watching", 0xFFFFFFFF, 0.6f, true);
  for (int i = 0; i < 2; ++i) {
    // The panels are 176 wide, so they span 10 to 186 and 294 to 470, with equal margins on the
    // 480-pixel canvas.
    const int x0 = i == 0 ? 10 : 294;
    draw_card_panel(canvas, x0, 62, 176, 120);
    const std::string name = m.name[i].empty() ? (i == 0 ? "P1" : "P2") : m.name[i];
    text_scaled(canvas, x0 + 12, 71, fit_text(name, 190, false), 0xFF103048, 0.8f, false);
    draw_face(canvas, m.character[i], x0 + 12, 92, 50);
    draw_rank_badge(canvas, x0 + 70, 94, m.rank_label[i], 0.55f);
    draw_face_plate(canvas, m.character[i], x0 + 72, 116);
    text_scaled(canvas, x0 + 12, 148, i == 0 ? "P1  (host)" : "P2", 0xFF506070, 0.55f, false);
  }
  gdi_text_japanese(canvas, 228, 80, u"VS", 17);
  text_centred(canvas, 240, 114, format_score(m.set), 0xFFB8F8FF, 1.1f, true);
  text_centred(canvas, 240, 142, "SET", 0xFFB8C8D8, 0.55f, true);
  canvas_gradient_rect(canvas, 0, 196, 480, 52, 0x00000000, 0xC0000000);
  // The clock is in nanoseconds: a dot is added every 0.4 seconds, from none to three, and then it
  // starts over. At 1.3 seconds there are three.
  const std::uint64_t dots = (lobby_clock()() / 400000000u) % 4u;
  // Centred on the text without its dots, so the line stays still while they come and go.
  const int x = 240 + static_cast<int>(static_cast<float>(text_width(view.status_line)) * -0.72f) / 2;
  text_scaled(canvas, x, 202, view.status_line + std::string(dots, '.'), 0xFFFFF0C0, 0.72f, true);
  text_centred(canvas, 240, 217, view.info_text, 0xFFFFFFFF, 0.62f, true);
  text_centred(canvas, 240, 231, fit_text(view.help_text, 920, false), 0xFFB8C8D8, 0.5f, true);
  draw_hint_bar(canvas, view.hints, "");
}

}  // namespace talvok
