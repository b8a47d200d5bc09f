#pragma once
#include <array>
#include <string>
#include <string_view>

#include "talvok/lobby/online_screens.h"

// The online screens' pieces: the texts they share, each screen's controller and view filler.
namespace talvok {

inline constexpr int MENU_SCREEN = 0, CREATE_SCREEN = 1, SEARCH_SCREEN = 2, CARD_SCREEN = 3, WAITING_SCREEN = 5,
                     ROOM_SCREEN = 6, MESSAGE_SCREEN = 7, RANKING_SCREEN = 8, LIVE_LIST_SCREEN = 9,
                     LIVE_SPECTATE_SCREEN = 10;

inline constexpr std::array<std::string_view, 8> MENU_ROWS = {
    "Quick Match",  "Ranked Match (FT2)", "Live Matches",          "Create Room",
    "Search Rooms", "Fighter Card",       "Advanced / Direct Connect", "Back"};
inline constexpr std::array<std::string_view, 5> FORMAT_SHORT_NAMES = {"FT2", "FT3", "FT5", "Endless", "FT10"};
inline constexpr std::array<std::string_view, 3> MODE_TAGS = {"[1v1]", "[2v2 TAG]", "[4P BATTLE ROYALE]"};

// Name tables read with an index kept in range (the first entry for one outside it).
std::string_view format_name(int format);
std::string_view format_short_name(int format);
std::string_view mode_name(int mode);

// The server status line of every screen.
std::string server_status_line(LobbyClient& client);

// A frame's presses as the controllers read them.
inline bool confirm_or_start(const LobbyInput& input) { return input.confirm || input.start; }
inline bool opens_chooser(const LobbyInput& input) { return input.key_p || input.key_o || input.key_bracket; }
// The cursor moved over `rows` rows by up and down, wrapping at both ends.
void move_cursor(int& cursor, int rows, const LobbyInput& input);
// +1 for right or confirm, -1 for left, else 0.
int setting_step(const LobbyInput& input);

// The controllers; those of the menu, the room and Live Spectate give the frame's outcome.
int online_menu_input(LobbyClient& client, const LobbyInput& input);
void create_room_input(LobbyClient& client, const LobbyInput& input);
void search_rooms_input(LobbyClient& client, const LobbyInput& input);
void fighter_card_input(LobbyClient& client, const LobbyInput& input);
void quick_match_input(LobbyClient& client, const LobbyInput& input);
int room_input(LobbyClient& client, const LobbyInput& input);
void live_matches_input(LobbyClient& client, const LobbyInput& input);
int live_spectate_input(LobbyClient& client, const LobbyInput& input);

// The views of each screen, filled into a fresh view with its header, cursor and notice set.
void menu_view(LobbyClient& client, LobbyScreenView& view);
void create_room_view(LobbyClient& client, LobbyScreenView& view);
void search_rooms_view(LobbyClient& client, LobbyScreenView& view);
void fighter_card_view(LobbyClient& client, LobbyScreenView& view);
void waiting_view(LobbyClient& client, LobbyScreenView& view);
void message_view(LobbyClient& client, LobbyScreenView& view);
void room_view(LobbyClient& client, LobbyScreenView& view);
void royale_room_view(LobbyClient& client, LobbyScreenView& view);
void ranking_view(LobbyClient& client, LobbyScreenView& view);
void live_list_view(LobbyClient& client, LobbyScreenView& view);
void live_spectate_view(LobbyClient& client, LobbyScreenView& view);

// The text entry of the Fighter Card row being edited: its field, label and byte limit.
struct CardField {
  std::string* text = nullptr;
  std::string_view label;
  std::size_t limit = 0;
};
CardField card_field(PlayerProfile& profile, int row);

}  // namespace talvok
