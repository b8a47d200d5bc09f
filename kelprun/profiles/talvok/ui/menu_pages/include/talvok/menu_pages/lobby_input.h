#pragma once
#include <string>

// One iteration's input of the online lobby's screens, gathered by the lobby screen loop from
// the keyboard, typed text, the clipboard and the controllers, and read by the lobby client.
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

}  // namespace talvok
