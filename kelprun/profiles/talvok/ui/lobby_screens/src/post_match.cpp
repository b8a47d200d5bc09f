/*
 * Draws the screen after a match over a dimmed copy of the game's frame. The royale flag picks
 * between the four-player results and the two-player layout here, and both end with the same
 * footer. In both layouts a negative picked value means that the player has not chosen yet.
 */
#include "lobby_layout.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/lobby_screens/lobby_pictures.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

void draw_choices(Canvas& canvas, const PostMatchView& view) {
  for (std::size_t i = 0; i < view.choice_labels.size(); ++i) {
    const int row = static_cast<int>(i);
    // Rows are 26 apart, so four choices end at y 184, above the notice band at 195.
    const int y = 84 + 26 * row;
    // The cursor lights a row only until a choice is picked. With cursor 3 and picked 1, row 1
    // stays lit with a blue bar at y 110 and the other rows turn grey.
    draw_button_box(canvas, 166, y, 148, 22, row == view.picked || (view.picked < 0 && row == view.cursor));
    if (row == view.picked) canvas_fill_rect(canvas, 166, y, 3, 22, 0xFF38BDF8);
    const bool grey = view.picked >= 0 && row != view.picked;
    text_scaled(canvas, 176, y + 3, view.choice_labels[i], grey ? 0xFF607080 : 0xFF102030, 0.66f, false);
    // The opponent's face marks their pick at the right end of the row, which may be the player's
    // own row too.
    if (row == view.other_picked) draw_face(canvas, view.other_card.fighter, 294, y + 2, 16);
  }
}

// The notice over its band, shrunk (by 0.02 down to 0.44 at the least) to 456 pixels.
void draw_notice(Canvas& canvas, const std::string& notice) {
  draw_result_title_band(canvas, 195, 19, false);
  const int w = text_width(notice);
  // A notice 800 wide needs 496 pixels at 0.62, and three steps bring it to 0.56 and 448 pixels.
  float s = 0.62f;
  while (static_cast<float>(w) * s > 456.0f && s > 0.45f) s -= 0.02f;
  text_centred(canvas, 240, 199, notice, 0xFFFFE8A0, s, true);
}

void draw_two_player_result(Canvas& canvas, const PostMatchView& view) {
  draw_result_title_band(canvas, 6, 30, view.set_over);
  if (view.set_over) {
    gdi_text_japanese(canvas, 16, 9, u"SET WINNER", 20);
    text_right(canvas, 464, 12, view.winner_name, 0xFFFFD866, 0.9f, true);
  } else {
    gdi_text_japanese(canvas, 16, 9, u"MATCH OVER", 20);
    text_right(canvas, 464, 14, view.format_text, 0xFFFFE0A0, 0.7f, true);
  }
  text_centred(canvas, 240, 42, std::to_string(view.my_wins) + "  -  " + std::to_string(view.other_wins), 0xFFFFFFFF,
               1.1f, true);
  // When the set is over, the winner's name takes the band, so the format moves below the score.
  if (view.set_over) text_centred(canvas, 240, 62, view.format_text, 0xFFFFE0A0, 0.6f, true);
  draw_fighter_card(canvas, 8, 78, 150, 112, view.my_card, false, "");
  draw_fighter_card(canvas, 322, 78, 150, 112, view.other_card, false, "");
  draw_choices(canvas, view);
  if (!view.notice.empty()) draw_notice(canvas, view.notice);
  canvas_gradient_rect(canvas, 0, 226, 480, 22, 0x00000000, 0xB0000000);
  if (!view.status_line.empty()) {
    text(canvas, 240 - text_width(view.status_line) / 2, 229, view.status_line, 0xFFFFF0C0, true);
  }
}

void draw_post_match_footer(Canvas& canvas, const PostMatchView& view) {
  std::vector<HintPair> hints;
  if (view.picked < 0) hints = {{"\xE2\x86\x91\xE2\x86\x93", "Move"}, {"\xC3\x97", "Choose"}};
  // The status is matched by its exact text. Any wording other than the two tested here adds
  // nothing to the footer.
  if (view.replay_status == "Save replay") hints.push_back({"SELECT", "Save replay"});
  draw_hint_bar(canvas, hints, view.replay_status == "Replay saved" ? "Replay saved" : "");
}

}  // namespace

bool draw_post_match(const PostMatchView& view, const u32* pixels, int width, int height, std::vector<u32>& out) {
  Canvas canvas;
  // Faces are asked for because the choices and the standings draw them.
  if (!start_lobby_canvas(canvas, pixels, width, height, true)) return false;
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0x98000000);
  if (view.royale) {
    draw_royale_results(canvas, view);
  } else {
    draw_two_player_result(canvas, view);
  }
  draw_post_match_footer(canvas, view);
  canvas_export(canvas, out);
  return true;
}

}  // namespace talvok
