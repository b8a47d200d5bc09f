#pragma once
#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_wire/peer_address.h"

namespace talvok {

// Lobby times are steady-clock readings in nanoseconds; 0 means never (or due at once).
using LobbyTime = kelprun::u64;

// One room member: the one-to-one opponent, or one battle royale slot.
struct RoomMember {
  bool present = false;
  std::string address;
  int port = 0;
  std::string name;
  std::string icon;
  std::string title;
  std::string comment;
  std::string rank;  // shown as "UNRANKED" when empty
  std::string tag;
  std::string conn;  // "WIFI", "LAN" or empty
  std::string uuid;
  int sp = -1;
  int elo = -1;
  LobbyTime last_heard = 0;
  std::string chat_text;
  LobbyTime chat_time = 0;
  int chat_sequence = -1;
  bool ready = false;
};

// One listed room, heard on the LAN or from the server's list.
struct RoomListing {
  std::string id;
  std::string room_name;
  std::string host_name;
  std::string icon;
  std::string title;
  std::string status;  // "Waiting", "In match" or "Full"
  std::string code;    // LAN rooms only
  std::string source;  // "LAN" or "Online"
  int format = 1;
  int mode = 0;
  int players = 1;
  int capacity = 2;
  bool is_private = false;
  std::string address;
  int port = 0;
  int ping = -1;
  std::string server_ping;
  LobbyTime last_seen = 0;
  LobbyTime last_probe_sent = 0;
};

struct LeaderboardRow {
  int position = 0;  // from 1; 0 for a row not ranked
  std::string name;
  std::string tag;
  std::string rank_label;
  int sp = 0;
  int elo = 0;
  int wins = 0;
  int losses = 0;
  bool present = false;
};

struct ChatLine {
  int slot = 0;  // -1 a room notice without a speaker
  std::string name;
  std::string text;
};

// A board row before any BOARD: rating 1500, everything else empty or 0.
inline LeaderboardRow fresh_board_row() {
  LeaderboardRow row;
  row.elo = 1500;
  return row;
}

// The lobby session: the online screens, the room, the server session, joining, ranked play,
// the leaderboard and battle royale. Main host thread only.
struct LobbyState {
  // Online screens and text entry.
  bool screens_entered = false;
  int screen = 0;
  int cursor = 0;
  int pad_index = 0;
  bool text_entry_open = false;
  std::string text_entry_saved_copy;
  int keyboard_row = 0;
  int keyboard_column = 0;
  bool keyboard_shift = false;
  std::string code_entry;
  std::string message_title;
  std::string message_text;
  int message_return_screen = 0;

  // The room.
  int room_role = 0;  // 0 none, 1 hosting, 2 joined
  bool lobby_running = false;
  bool netplay_started_by_lobby = false;
  std::string room_id;
  std::string room_code;
  int room_format = 1;
  bool room_private = false;
  bool my_ready = false;
  bool opponent_ready = false;
  int opponent_ping = -1;
  RoomMember opponent;
  int room_mode = 0;
  int my_slot = 0;
  int room_rounds = 0;
  std::string chat_text;
  LobbyTime chat_time = 0;
  int chat_sequence = 0;
  bool quick_chat_open = false;
  int quick_chat_cursor = 0;
  std::string live_id;

  // Room listings, keyed and ordered by room id.
  std::map<std::string, RoomListing> rooms;

  // The lobby server session.
  bool server_known = false;
  std::string server_host;
  std::string server_address;
  kelprun::u32 server_port = 0;
  bool server_heard = false;
  int server_ping = -1;
  LobbyTime last_host_sent = 0;
  LobbyTime last_list_sent = 0;
  LobbyTime server_last_heard = 0;
  LobbyTime session_start = 0;
  bool hosted_logged = false;
  bool registered = false;
  std::string registered_name;
  LobbyTime last_register_sent = 0;
  std::string season;

  // Joining and address exchange.
  bool joining = false;
  bool waiting_for_introduction = false;
  std::string join_room_id;
  std::string join_code;
  std::string peer_public_address;
  std::string peer_lan_addresses;
  std::vector<PeerAddress> join_candidates;
  LobbyTime join_start = 0;
  LobbyTime last_direct_join_sent = 0;
  LobbyTime last_server_join_sent = 0;
  std::vector<PeerAddress> punch_targets;
  LobbyTime punch_deadline = 0;
  LobbyTime last_punch_sent = 0;

  // Periodic sends, quick match and notices.
  bool quick_match_searching = false;
  LobbyTime quick_match_start = 0;
  LobbyTime last_announce_sent = 0;
  LobbyTime last_card_sent = 0;
  std::string timed_notice;
  LobbyTime timed_notice_time = 0;
  int timed_notice_duration = 5000;
  std::string pending_notice;
  bool after_match_screen_set = false;
  bool return_to_live_list = false;
  LobbyTime dev_spectate_timer = 0;
  int dev_autoready = -1;  // TALVOK_DEV_LOBBY_AUTOREADY as read once; -1 not read yet

  // The set and the match.
  int host_wins = 0;
  int joiner_wins = 0;
  bool set_over = false;
  bool match_finished = false;
  int my_pick = -1;
  int opponent_pick = -1;
  LobbyTime last_pick_sent = 0;
  bool in_match = false;
  int matches_in_room = 0;
  LobbyTime room_restart_time = 0;

  // Ranked play.
  bool ranked_queued = false;
  bool ranked_matched = false;
  std::string ranked_match_id;
  LobbyTime last_ranked_queue_sent = 0;
  LobbyTime queue_start = 0;
  LobbyTime matched_time = 0;
  int queue_waiting = 0;
  bool report_pending = false;
  std::string reported_match_id;
  std::string reported_winner;
  LobbyTime last_ranked_report_sent = 0;
  LobbyTime report_start = 0;
  std::string ranked_result_text;

  // The leaderboard.
  LeaderboardRow my_board_row = fresh_board_row();
  std::vector<LeaderboardRow> board_rows;
  int board_players = 0;
  bool board_loaded = false;
  LobbyTime last_leaderboard_sent = 0;
  bool ranking_entry = false;

  // Battle royale.
  std::array<RoomMember, 4> slots{};
  std::array<int, 4> slot_wins{};
  std::array<int, 4> slot_picks{-1, -1, -1, -1};
  int go_counter = 0;
  int last_go_seen = 0;
  bool go_pending = false;
  LobbyTime go_time = 0;
  LobbyTime last_roster_sent = 0;
  std::deque<ChatLine> chat_log;
  std::array<int, 4> slot_chat_sequence{-1, -1, -1, -1};
  int set_winner = -1;
};

}  // namespace talvok
