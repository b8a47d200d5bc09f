#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "talvok/live_switches/hint_pair.h"
#include "talvok/live_switches/live_match_info.h"
#include "talvok/live_switches/lobby_screen_records.h"

// The per-frame view of the online lobby's screens: the lobby rebuilds it from its state every
// frame, the screens' drawings read it. Texts are UTF-8; a new record holds the values an empty
// screen shows.
namespace talvok {

// One leaderboard row.
struct BoardRow {
  std::int32_t place = 0;  // 1 = top
  std::string name;
  std::string tag;
  std::string rank_label;
  std::int32_t sp = 0;
  std::int32_t sr = 1500;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  bool filled = false;
  bool operator==(const BoardRow&) const = default;
};

// One row of the room list, made from a room listing.
struct RoomRow {
  std::string room_name;
  std::string host_name;
  std::string host_fighter;  // roster code of the host's face
  std::string format_text;   // the format's short name, "FT3"
  std::string status_text;   // "Waiting", "In match" or "Full"
  std::string source_text;   // "LAN" or "Online"
  std::string room_id;       // the lobby's key for the room; not drawn
  std::int32_t ping_ms = -1;
  bool waiting = false;
  std::string mode_tag;  // "[1v1]", "[2v2 TAG]" or "[4P BATTLE ROYALE]"
  bool royale = false;
  std::int32_t players = 1;
  std::int32_t max_players = 2;
  bool operator==(const RoomRow&) const = default;
};

// One line of a battle-royale room's chat.
struct ChatLogLine {
  std::int32_t slot = -1;  // -1: a line from the room itself
  std::string text;
  bool operator==(const ChatLogLine&) const = default;
};

// Everything one lobby screen shows.
struct LobbyScreenView {
  std::int32_t type = 0;  // which lobby screen
  std::string title;      // the Japanese heading
  std::string subtitle;   // the screen's English title
  std::string help_text;
  std::vector<std::string> row_labels;
  std::vector<std::string> row_values;
  std::int32_t selected_row = 0;
  std::vector<RoomRow> rooms;
  FighterCardView my_card;
  FighterCardView other_card;
  std::string format_text;  // the room's mode and format line
  std::string room_name;    // the room's name as titled
  std::string room_code;    // empty for a ranked room
  std::string status_line;
  std::string status_detail;  // the notice shown over the screen
  std::string info_text;      // the set score line (room, spectate)
  bool chat_open = false;
  std::vector<std::string> chat_choices;  // the 8 quick chats (room screen)
  std::int32_t chat_cursor = 0;
  bool joining = false;  // a join of a room is under way
  TextEntryView text_entry;  // active while text is being entered
  std::vector<HintPair> hints;
  std::string season_text;
  // This player's own standing, in the shape of a leaderboard row.
  std::int32_t my_place = 0;  // below 1: not placed
  std::string my_name;        // not drawn
  std::string my_tag;
  std::string my_rank;  // empty: unranked
  std::int32_t my_sp = 0;
  std::int32_t my_sr = 1500;
  std::int32_t my_wins = 0;
  std::int32_t my_losses = 0;
  bool my_filled = false;
  std::vector<BoardRow> board;
  std::int32_t ranked_players = 0;
  std::vector<LiveMatch> live_matches;
  WatchStatus watched_match;  // Live Spectate: a copy of the spectating state
  bool royale = false;
  std::array<FighterCardView, 4> royale_cards;
  std::int32_t my_slot = 0;
  std::vector<ChatLogLine> chat_log;
  bool operator==(const LobbyScreenView&) const = default;
};

}  // namespace talvok
