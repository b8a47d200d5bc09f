/*
 * Orders the four players of a royale and draws their standings beside the player's choices. The
 * order comes from the win counts, with the winner flag breaking ties, and places are then counted
 * over the players still present. The title band drawn here also serves the two-player results and
 * the match-ended notice.
 */
#include <algorithm>
#include <array>

#include "lobby_layout.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

std::string place_text(int p) {
  const char* suffix = p == 1 ? "st" : p == 2 ? "nd" : p == 3 ? "rd" : "th";
  return std::to_string(p) + suffix;
}

void draw_choice_badge(Canvas& canvas, int y, int choice) {
  // A negative choice means undecided, and 3 or anything above it reads as leaving.
  const char* text = choice < 0 ? "..." : choice == 0 ? "REMATCH" : choice == 1 ? "SELECT" : choice == 2 ? "ROOM" : "LEAVE";
  const u32 colour = choice < 0 ? 0xFF7A8490 : choice == 0 ? 0xFF40C060 : 0xFFF0A830;
  draw_badge(canvas, 250, y + 12, text, colour, 0xFFFFFFFF, 0.45f);
}

void draw_win_pips(Canvas& canvas, int y, int wins, int first_to) {
  // Pips are drawn for sets of 1 to 10 wins, five to a line. For a set of 7 the last pip is at x
  // 226, y + 17. The loop runs over first_to, so a huge win count only fills them all.
  if (first_to < 1 || first_to > 10) return;
  for (int i = 0; i < first_to; ++i) {
    const int px = 216 + 10 * (i % 5), py = y + 7 + 10 * (i / 5);
    canvas_fill_rect(canvas, px, py, 8, 8, i < wins ? 0xFFE8C030 : 0x60304860);
  }
}

// Here s is a slot, not a position in the list. The present counter is carried from row to row and
// is raised only for players who are there, so when the second in order has left, the third is
// shown as 2nd.
void draw_standing_row(Canvas& canvas, const PostMatchView& post, int s, int y, int& present) {
  const FighterCardView& card = post.royale_cards[static_cast<std::size_t>(s)];
  draw_card_panel(canvas, 10, y, 300, 36);
  if (!card.present) {
    text_scaled(canvas, 50, y + 11, "P" + std::to_string(s + 1) + "  (left)", 0xFF607080, 0.6f, false);
    return;
  }
  ++present;
  text_scaled(canvas, 19, y + 9, place_text(present), present == 1 ? 0xFFB08020 : 0xFF304860, 0.8f, false);
  draw_face(canvas, card.fighter, 50, y + 4, 28);
  draw_badge(canvas, 82, y + 5, "P" + std::to_string(s + 1), slot_colour(s), 0xFFFFFFFF, 0.45f);
  std::string name = card.name;
  if (!card.tag.empty()) name += " #" + card.tag;
  if (s == post.my_slot) name += "  (you)";
  text_scaled(canvas, 82, y + 17, fit_text(name, 216, false), 0xFF103048, 0.6f, false);
  if (s == post.winner_slot) draw_badge(canvas, 106, y + 5, "WINNER", 0xFFE8C860, 0xFF201808, 0.45f);
  const int wins = post.royale_wins[static_cast<std::size_t>(s)];
  draw_win_pips(canvas, y, wins, post.first_to);
  std::string count = std::to_string(wins);
  if (post.first_to >= 1) count += "/" + std::to_string(post.first_to);
  // The count sits below the pips: sets of 6 or more need the lower position because a second line
  // of pips ends at y + 25.
  text_scaled(canvas, 216, post.first_to < 6 ? y + 19 : y + 27, count + " wins", 0xFF304860, 0.45f, false);
  draw_choice_badge(canvas, y, post.royale_choices[static_cast<std::size_t>(s)]);
}

}  // namespace

// 64-bit keys: a peer's win count may be any 32-bit number.
std::array<int, 4> royale_standing_order(const PostMatchView& post) {
  std::array<int, 4> order = {0, 1, 2, 3};
  auto key = [&](int slot) {
    // Doubling leaves room for the winner's extra 1 to break a tie without outranking one more
    // win. Wins of 2, 3, 3, 0 with winner 2 give keys 4, 6, 7, 0 and the order 2, 1, 0, 3.
    return 2 * static_cast<long long>(post.royale_wins[static_cast<std::size_t>(slot)]) +
           (slot == post.winner_slot ? 1 : 0);
  };
  // The stable sort leaves equal keys in slot order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
  return order;
}

void draw_result_title_band(Canvas& canvas, int y, int h, bool set_over) {
  // Called before the shared set is read. If the window picture is not loaded, the band is left
  // out and only the tint of a finished set appears.
  menu_pictures();
  const MenuPicture& window = menu_picture_set().common_window;
  if (window.loaded()) draw_picture_slice(canvas, window, 0, 16, window.width, 96, 12, 0, y, 480, h, 255);
  if (set_over) canvas_fill_rect(canvas, 0, y + 3, 480, h - 6, 0x50A06010);
}

void draw_royale_results(Canvas& canvas, const PostMatchView& post) {
  draw_result_title_band(canvas, 6, 30, post.set_over);
  if (post.set_over) {
    gdi_text_japanese(canvas, 16, 9, u"SET WINNER", 20);
    text_right(canvas, 464, 12, post.winner_name, 0xFFFFD866, 0.9f, true);
  } else {
    gdi_text_japanese(canvas, 16, 9, u"RESULTS", 20);
  }
  const std::string length = post.first_to < 1 ? "ENDLESS SET" : "FT" + std::to_string(post.first_to) + " SET";
  // Moves below the band when the winner's name occupies it.
  text_right(canvas, 464, post.set_over ? 30 : 14, length, 0xFFFFE0A0, 0.7f, true);
  const std::array<int, 4> order = royale_standing_order(post);
  int present = 0;
  // Passes the same counter to all four rows, which must be drawn in standing order for the places
  // to be right.
  for (int j = 0; j < 4; ++j) draw_standing_row(canvas, post, order[static_cast<std::size_t>(j)], 46 + 40 * j, present);
  for (std::size_t i = 0; i < post.choice_labels.size(); ++i) {
    const int row = static_cast<int>(i);
    const int y = 50 + 26 * row;
    const bool on = row == post.picked || (post.picked < 0 && row == post.cursor);
    draw_button_box(canvas, 318, y, 154, 22, on);
    if (row == post.picked) canvas_fill_rect(canvas, 318, y, 3, 22, 0xFF38BDF8);
    const bool grey = post.picked >= 0 && row != post.picked;
    text_scaled(canvas, 326, y + 3, post.choice_labels[i], grey ? 0xFF607080 : 0xFF102030, 0.6f, false);
  }
  canvas_gradient_rect(canvas, 0, 226, 480, 22, 0x00000000, 0xB0000000);
  if (!post.status_line.empty()) {
    text(canvas, 240 - text_width(post.status_line) / 2, 229, post.status_line, 0xFFFFF0C0, true);
  }
}

}  // namespace talvok
