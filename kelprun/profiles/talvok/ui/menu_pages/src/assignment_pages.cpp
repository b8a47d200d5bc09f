/*
 * Builds the controller assignment page for four players and the Yes/No prompt for closing the
 * game. Each builder resets the page, then fills the plain text fields and the canvas look from
 * one call, so nothing of an earlier page stays behind. Labels and values are parallel lists in
 * row order: rows 0 to 3 are the players and row 4 goes on.
 */
#include "talvok/menu_pages/assignment_pages.h"

#include "talvok/input/button_prompts.h"

namespace talvok {

void build_local_multiplayer_page(const LocalAssignmentState& state, MenuPage& page) {
  page = MenuPage{};
  page.title = "Local multiplayer";
  for (int p = 0; p < 4; ++p) {
    page.row_labels.push_back("Player " + std::to_string(p + 1));
    page.row_values.push_back(controller_slot_label(state.assignment[static_cast<std::size_t>(p)]));
  }
  page.row_labels.push_back("Go to character select");
  // The row has nothing to change; the empty value keeps the two lists the same length.
  page.row_values.push_back("");
  std::string connected;
  for (int c = 0; c < 4; ++c) {
    if (!state.connected[static_cast<std::size_t>(c)]) continue;
    // Slots are counted from 0 but shown from 1: slots 0 and 2 give "1, 3".
    connected += (connected.empty() ? "" : ", ") + std::to_string(c + 1);
  }
  page.subtitle = connected.empty() ? "No controller connected" : "Controllers connected: " + connected;
  page.notes = {"Each player is a controller, the keyboard, or the CPU. A player left as the CPU is played by the "
                "computer.",
                "Normal battle: players 1 and 2, one on each side. Battle royale: all four.",
                "Player 1 picks every fighter on the character select screen."};
  page.status_line = "Controllers can be plugged in or pulled out while this is shown.";
  page.key_hints = "Up/down: move    Left/right: change    Enter or Start: go on    Esc or B: back";
  page.visible_rows = 13;
  page.canvas_page = make_menu_canvas_page("ローカル対戦", "menu_bg_05", "menu_chr05");
  page.canvas_page.title = "Local Battle";
  page.canvas_page.hints = {{"↑↓", "Move"}, {"←→", "Change"}, {"START", "Go on"}, {"○", "Back"}};
}

void build_close_prompt_page(MenuPage& page) {
  page = MenuPage{};
  page.title = "Do you want to close the game?";
  page.row_labels = {"Yes", "No"};
  page.row_values = {"", ""};
  page.key_hints = "Up/down: move    Enter: choose    Esc: No";
  // A reference into the page just reset, so the title copied below must already be set.
  MenuCanvasPage& dialog = page.canvas_page;
  dialog.header = "ゲーム終了";
  dialog.title = page.title;
  dialog.dialog = true;
  dialog.row_labels = {"はい  Yes", "いいえ  No"};
  dialog.hints = {{"←→", "Choose"}, {"×", "OK"}, {"○", "No"}};
}

}  // namespace talvok
