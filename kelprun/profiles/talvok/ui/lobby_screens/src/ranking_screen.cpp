/*
 * Draws the ranking screen: the player's own card, rank and record on the left, the leaderboard on
 * the right and a status line below. The board is laid out from the bottom up, since the help text
 * is wrapped first and the row spacing is then chosen from the height that remains. Widths given
 * to fit_text are unscaled, so pixel widths are divided by the text scale first.
 */
#include <algorithm>

#include "lobby_layout.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/rank_colours.h"

namespace talvok {
namespace {

constexpr std::size_t kBoardRowsShown = 10;
constexpr u32 kHeadColour = 0xFF6A4A10;

void draw_player_side(Canvas& canvas, const LobbyScreenView& view) {
  draw_room_bar(canvas, 18);
  text_scaled(canvas, 10, 29, view.season_text, 0xFFFFE0A0, 0.7f, true);
  text_right(canvas, 206, 31, std::to_string(view.ranked_players) + " ranked", 0xFFB8C8D8, 0.55f, true);
  // The copy lets the host flag and the comment be cleared without touching the view.
  FighterCardView card = view.my_card;
  card.host = false;
  card.comment.clear();
  draw_fighter_card(canvas, 8, 50, 198, 84, card, false, "");
  draw_dialog_panel(canvas, 8, 137, 198, 61, kListPanelFill);
  const int a = draw_rank_badge(canvas, 24, 146, view.my_rank, 0.62f);
  const std::string place =
      view.my_place < 1 ? "Not placed yet" : "#" + std::to_string(view.my_place) + " this season";
  // The text starts 6 pixels after the badge and ends by x 192 whatever the badge's width. A badge
  // 50 wide puts it at x 80 with 112 pixels, which is 203 unscaled.
  text_scaled(canvas, a + 30, 148, fit_text(place, static_cast<int>(static_cast<float>(162 - a) / 0.55f), false),
              0xFF304860, 0.55f, false);
  const int b = text_scaled(canvas, 24, 161, std::to_string(view.my_sp) + " SP", 0xFF103048, 0.78f, false);
  // SR starts 14 pixels after the SP text but never left of x 108: an SP width of 60 gives 108,
  // and 80 gives 118.
  text_scaled(canvas, std::max(b + 38, 108), 161, std::to_string(view.my_sr) + " SR", 0xFF103048, 0.78f, false);
  text_scaled(canvas, 24, 177, "W " + std::to_string(view.my_wins) + "  -  L " + std::to_string(view.my_losses),
              0xFF304860, 0.58f, false);
  for (std::size_t i = 0; i < view.row_labels.size(); ++i) {
    // Two buttons of 97 with a gap of 4 end at x 206, level with the card above.
    const int x = 8 + 101 * static_cast<int>(i);
    draw_button_box(canvas, x, 201, 97, 18, static_cast<int>(i) == view.selected_row);
    text_scaled(canvas, x + 10, 203, view.row_labels[i], 0xFF102030, 0.64f, true);
  }
}

// The rank chip: the rectangle stored, blended or left by the colour's alpha.
void draw_rank_chip(Canvas& canvas, const std::string& rank, int y, int q) {
  const u32 g = rank_colour(rank);
  if ((g >> 24) == 0) return;
  // The label starts at x 349, so the chip has 3 pixels to spare on both sides. Its right edge
  // stops at the screen's 480.
  const int right = std::min(352 + static_cast<int>(static_cast<float>(text_width(rank)) * 0.42f), 480);
  // One pixel less than the row pitch, so that chips of neighbouring rows do not touch.
  canvas_fill_rect(canvas, 346, y, right - 346, std::min(q - 1, 11), g);
}

void draw_board_row(Canvas& canvas, const LobbyScreenView& view, const BoardRow& row, int y, int q) {
  // Both place and tag must match before the row is marked as the player's own.
  if (row.place == view.my_place && row.tag == view.my_tag) {
    canvas_fill_rect(canvas, 222, y - 1, 240, q - 1, 0x6038BDF8);
  }
  const u32 c = row.place == 1 ? 0xFF8A5A00 : 0xFF203040;
  text_scaled(canvas, 226, y, "#" + std::to_string(row.place), c, 0.55f, false);
  const std::string tag = row.tag.empty() ? "" : "#" + row.tag;
  // The tag is measured before the name because both share 94 pixels. With a tag 24 wide, k is 27
  // and the name may take 121 unscaled, which keeps the pair left of the rank chip.
  const int k = tag.empty() ? 0 : rounded_width(tag, 0.45f) + 3;
  const std::string name = fit_text(row.name, static_cast<int>(static_cast<float>(94 - k) / 0.55f), false);
  const int drawn = text_scaled(canvas, 246, y, name, c, 0.55f, false);
  if (!tag.empty()) text_scaled(canvas, 249 + drawn, y + 2, tag, 0xFF7A6A44, 0.45f, false);
  draw_rank_chip(canvas, row.rank_label, y, q);
  text_scaled(canvas, 349, y + 1, row.rank_label, is_top_rank(row.rank_label) ? 0xFF201808 : 0xFFF1F4F8, 0.42f,
              false);
  text_scaled(canvas, 404, y, std::to_string(row.sp), c, 0.55f, false);
  text_scaled(canvas, 432, y, std::to_string(row.sr), c, 0.55f, false);
}

void draw_leaderboard(Canvas& canvas, const LobbyScreenView& view) {
  draw_dialog_panel(canvas, 212, 50, 260, 172, kListPanelFill);
  text(canvas, 228, 58, "Leaderboard", 0xFF103048, false);
  const ColumnHead heads[] = {{"Player", 246}, {"Rank", 346}, {"SP", 404}, {"SR", 432}};
  for (const ColumnHead& head : heads) text_scaled(canvas, head.x, 78, head.text, kHeadColour, 0.55f, false);
  canvas_fill_rect(canvas, 224, 89, 236, 1, 0x80304860);
  if (view.board.empty()) {
    draw_wrapped(canvas, "No ranked sets yet this season. " + view.help_text, 230, 0.62f, 226, 102, 13, 0xFF304860);
    // Returning here also keeps the row count below from being zero when it is used as a divisor.
    return;
  }
  float s = 0.5f;
  std::vector<std::string> footnote = wrap_text(view.help_text, 232, s);
  // Shrinks the footnote until it has at most two lines or reaches 0.4. The small margin absorbs
  // the rounding error of repeated subtraction.
  while (footnote.size() >= 3 && s > 0.4f + 1e-4f) {
    s -= 0.02f;
    footnote = wrap_text(view.help_text, 232, s);
  }
  const int l = static_cast<int>(static_cast<float>(line_height()) * s) + 1;
  const int u = 212 - l * static_cast<int>(footnote.size());
  const std::size_t r = std::min(view.board.size(), kBoardRowsShown);
  // Without a footnote u is 212: ten rows get a pitch of 11, and four would get 29 but are held to
  // 14.
  const int q = std::clamp((u - 95) / static_cast<int>(r), 11, 14);
  for (std::size_t i = 0; i < r; ++i) draw_board_row(canvas, view, view.board[i], 93 + q * static_cast<int>(i), q);
  for (std::size_t j = 0; j < footnote.size(); ++j) {
    text_scaled(canvas, 226, u + l * static_cast<int>(j), footnote[j], 0xFF405060, s, false);
  }
}

}  // namespace

void draw_ranking_screen(Canvas& canvas, const LobbyScreenView& view) {
  draw_lobby_backdrop(canvas, view);
  draw_player_side(canvas, view);
  draw_leaderboard(canvas, view);
  canvas_gradient_rect(canvas, 0, 226, 480, 20, 0x00000000, 0xC0000000);
  // The detail text replaces the status line when there is one.
  const std::string& status = view.status_detail.empty() ? view.status_line : view.status_detail;
  text_scaled(canvas, 10, 230, fit_text(status, 766, false), 0xFFFFF0C0, 0.6f, true);
  draw_hint_bar(canvas, view.hints, "");
}

}  // namespace talvok
