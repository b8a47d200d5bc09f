#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records that the online lobby and its screens share: one iteration's input of the lobby's
// screens, the player cards, the on-screen keyboard and the post-match screen. The lobby fills
// and reads them; the screens' loop and drawings above it build and draw them. Texts are UTF-8.
namespace talvok {

// What the lobby client's step answers the lobby screen loop.
inline constexpr int kLobbyStay = 0;
inline constexpr int kLobbyOpenDirect = 1;
inline constexpr int kLobbyLeave = 2;
inline constexpr int kLobbyMatchBegins = 3;
inline constexpr int kLobbyWatchLive = 4;

struct LobbyInput {
  bool up = false, down = false, left = false, right = false;  // W S A D, the arrows, the pad
  bool confirm = false;  // ";", Enter or pad A
  bool back = false;     // Escape, "'" or pad B
  bool key_l = false;    // L or pad X
  bool key_p = false;    // P or pad Y
  bool key_o = false;    // O or pad LB
  bool key_bracket = false;  // "[" or pad RB
  bool start = false;        // pad Start
  // The controllers' new presses (or their scripted codes).
  bool pad_up = false, pad_down = false, pad_left = false, pad_right = false;
  bool pad_a = false, pad_b = false, pad_x = false, pad_y = false, pad_start = false;
  bool arrow_up = false, arrow_down = false, arrow_left = false, arrow_right = false;  // the arrow keys only
  std::string typed;  // UTF-8 typed this iteration
  bool backspace = false, enter = false, escape = false;
  std::string pasted;  // empty when nothing was pasted
  int digit = 0;       // 1 to 8, the highest pressed; 0 none
  bool operator==(const LobbyInput&) const = default;
};

// One player's card.
struct FighterCardView {
  bool present = false;
  std::string name;
  std::string title;
  std::string fighter;     // three-letter roster code (face and plate)
  std::string comment;
  std::string rank_label;  // empty: unranked
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::int32_t ping_ms = -1;  // negative: not measured
  bool ready = false;
  bool host = false;
  std::string chat_bubble;  // the quick-chat text above the card
  std::string tag;
  std::string connection;   // "Wi-Fi", "wired (LAN)" or "not known"
  bool operator==(const FighterCardView&) const = default;
};

// The on-screen keyboard.
struct TextEntryView {
  bool active = false;
  std::string label;  // the field's name ("Room code")
  std::string text;
  std::uint64_t max_length = 0;  // bytes
  std::vector<std::vector<std::string>> key_rows;
  int cursor_row = 0;
  int cursor_column = 0;
  bool shifted = false;
  bool fixed_case = false;
  bool operator==(const TextEntryView&) const = default;
};

// Post-match choices, in the lobby's order.
inline constexpr int kRematchChoice = 0;
inline constexpr int kCharacterSelectChoice = 1;
inline constexpr int kReturnToRoomChoice = 2;
inline constexpr int kLeaveChoice = 3;

// The post-match screen.
struct PostMatchView {
  FighterCardView my_card;
  FighterCardView other_card;
  std::string format_text;
  std::string winner_name;  // once the set is decided
  std::string status_line;  // "What next?", the other player's pick, or what is waited for
  std::int32_t my_wins = 0;
  std::int32_t other_wins = 0;
  bool set_over = false;
  std::vector<std::string> choice_labels;
  std::int32_t cursor = 0;
  std::int32_t picked = -1;  // -1: none yet
  std::int32_t other_picked = -1;
  std::string notice;         // a banner over the result
  std::string replay_status;  // "Replay saved" once saved
  bool royale = false;
  std::array<FighterCardView, 4> royale_cards;
  std::array<std::int32_t, 4> royale_wins{};
  std::array<std::int32_t, 4> royale_choices{-1, -1, -1, -1};
  std::int32_t my_slot = 0;
  std::int32_t winner_slot = -1;
  std::int32_t first_to = 0;  // below 1: endless
  bool operator==(const PostMatchView&) const = default;
};

}  // namespace talvok
