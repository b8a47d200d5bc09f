/*
 * Draws the inside of a room, either with two fighter cards facing each other or with four slot
 * cards and a chat panel. Both layouts start from the shared backdrop and end with the status
 * band, the quick-chat menu if it is open, and the hint bar. The menu therefore covers the cards,
 * and the hints are drawn after it.
 */
#include "lobby_layout.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"

namespace talvok {
namespace {

constexpr int kChatLinesShown = 12;

void draw_bottom_band(Canvas& canvas, const std::string& status, int y) {
  canvas_gradient_rect(canvas, 0, 228, 480, 22, 0x00000000, 0xB0000000);
  text(canvas, 240 - text_width(status) / 2, y, status, 0xFFFFF0C0, true);
}

// The part of a format text after its first double blank (the whole text without one).
std::string format_after_mode(const std::string& format) {
  const std::size_t at = format.find("  ");
  // "ROYALE  FT5" gives "FT5". Only the two blanks found are dropped, so a third one would stay at
  // the front.
  return at == std::string::npos ? format : format.substr(at + 2);
}

void draw_chat_log(Canvas& canvas, const LobbyScreenView& view) {
  // Messages are wrapped before they are counted, so the limit applies to drawn lines. A long word
  // is broken to stay within the 142 pixel column.
  std::vector<std::pair<std::string, u32>> lines;
  for (const ChatLogLine& line : view.chat_log) {
    for (const std::string& part : wrap_text_breaking_words(line.text, 142, 0.5f)) {
      lines.emplace_back(part, chat_line_colour(line.slot));
    }
  }
  if (lines.empty()) {
    text_scaled(canvas, 323, 77, "Say hello: \xE2\x96\xB3 or 1-8.", kRoomLineColour, 0.5f, false);
    return;
  }
  // Keeps the newest lines: of 15, the first 3 are skipped and the rest run from y 77 to 198.
  const std::size_t first = lines.size() > kChatLinesShown ? lines.size() - kChatLinesShown : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    text_scaled(canvas, 323, 77 + 11 * static_cast<int>(i - first), lines[i].first, lines[i].second, 0.5f, false);
  }
}

}  // namespace

u32 chat_line_colour(int slot) {
  // Slots outside 0 to 3 are turned away before slot_colour is asked.
  if (slot < 0 || slot > 3) return kRoomLineColour;
  const u32 c = slot_colour(slot);
  // The mask caps each colour channel at 0xB0 and leaves alpha alone. A channel of 0xFF becomes
  // 0xB0, and 0xC8 becomes 0x80.
  return (c & 0xFF000000u) | (c & 0x00B0B0B0u);
}

void draw_room_screen(Canvas& canvas, const LobbyScreenView& view) {
  if (view.royale) {
    draw_royale_room_screen(canvas, view);
    return;
  }
  draw_lobby_backdrop(canvas, view);
  draw_room_bar(canvas, 20);
  text_scaled(canvas, 10, 30, "Format: " + view.format_text, 0xFFFFE0A0, 0.7f, true);
  if (!view.room_code.empty()) text_centred(canvas, 240, 30, "Room code: " + view.room_code, 0xFFB8FFD0, 0.7f, true);
  if (!view.info_text.empty()) text_right(canvas, 470, 32, view.info_text, 0xFFFFFFFF, 0.6f, true);
  draw_fighter_card(canvas, 8, 68, 218, 146, view.my_card, true, "");
  draw_fighter_card(canvas, 254, 68, 218, 146, view.other_card, true, "Waiting for a challenger");
  gdi_text_japanese(canvas, 228, 130, u"VS", 17);
  draw_bottom_band(canvas, view.status_line, 231);
  if (!view.status_detail.empty()) text_centred(canvas, 240, 218, view.status_detail, 0xFFFFD0A0, 0.55f, true);
  if (view.chat_open) draw_quick_chat(canvas, view);
  draw_hint_bar(canvas, view.hints, "");
}

void draw_royale_room_screen(Canvas& canvas, const LobbyScreenView& view) {
  draw_lobby_backdrop(canvas, view);
  draw_room_bar(canvas, 20);
  const int c = draw_badge(canvas, 8, 31, "4P BATTLE ROYALE", 0xFFB03020, 0xFFFFF0D0, 0.62f);
  // Counted from the same cards that are drawn below, so the header agrees with the slots.
  int present = 0;
  for (const FighterCardView& card : view.royale_cards) present += card.present ? 1 : 0;
  text_scaled(canvas, c + 14, 30, std::to_string(present) + "/4", 0xFFFFFFFF, 0.7f, true);
  text_scaled(canvas, c + 42, 31, format_after_mode(view.format_text), 0xFFFFE0A0, 0.6f, true);
  // The room code and the info text share the right end of the bar, and the code wins.
  if (!view.room_code.empty()) {
    text_right(canvas, 470, 31, "Code: " + view.room_code, 0xFFB8FFD0, 0.6f, true);
  } else if (!view.info_text.empty()) {
    text_right(canvas, 470, 32, view.info_text, 0xFFFFFFFF, 0.5f, true);
  }
  // Slots 0 and 1 form the top row, 2 and 3 the bottom one, with gaps of 4 around the 150 by 84
  // cards.
  constexpr int kSlotX[4] = {6, 160, 6, 160};
  constexpr int kSlotY[4] = {52, 52, 140, 140};
  for (int slot = 0; slot < 4; ++slot) {
    draw_royale_slot_card(canvas, kSlotX[slot], kSlotY[slot], 150, 84, view.royale_cards[static_cast<std::size_t>(slot)],
                          slot, slot == view.my_slot);
  }
  draw_dialog_panel(canvas, 314, 52, 160, 172, kListPanelFill);
  text_scaled(canvas, 324, 59, "Room Chat", 0xFF103048, 0.66f, false);
  canvas_fill_rect(canvas, 322, 73, 144, 1, 0x80304860);
  draw_chat_log(canvas, view);
  draw_bottom_band(canvas, view.status_line, 230);
  if (!view.status_detail.empty()) {
    // 600 unscaled is 300 pixels at 0.5, so the text ends at x 308, short of the chat panel.
    text_scaled(canvas, 8, 225, fit_text(view.status_detail, 600, false), 0xFFFFD0A0, 0.5f, true);
  }
  if (view.chat_open) draw_quick_chat(canvas, view);
  draw_hint_bar(canvas, view.hints, "");
}

}  // namespace talvok
