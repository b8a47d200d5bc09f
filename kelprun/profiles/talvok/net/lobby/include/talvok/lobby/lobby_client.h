#pragma once
#include <array>
#include <mutex>
#include <vector>
#include <string>
#include <string_view>

#include "talvok/lobby/lobby_records.h"
#include "talvok/lobby/lobby_system.h"
#include "talvok/lobby/player_profile.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_match_info.h"
#include "talvok/live_switches/lobby_screen_records.h"

namespace talvok {

// The built-in lobby server when neither the profile nor TALVOK_LOBBY_SERVER names one.
inline constexpr std::string_view DEFAULT_LOBBY_SERVER = "127.0.0.1:27900";
inline constexpr kelprun::u32 DEFAULT_LOBBY_PORT = 27900;

// The lobby server an endpoint text names: "host" or "host:port" (the port kept within 1 to
// 65535, 27900 without one), the built-in server for an empty text; false for "lan", "off" and
// "none" in any case, which use no server.
bool lobby_endpoint(std::string_view text, std::string& host, kelprun::u32& port);
// The server TALVOK_LOBBY_SERVER names (the built-in one when it is unset or empty), for a
// program that runs no lobby session of its own.
bool lobby_server_of_environment(std::string& host, kelprun::u32& port);

// The fighter code a card without an icon shows.
inline constexpr std::string_view FALLBACK_ICON = "la0";

// Caps on what other copies' datagrams can make this one keep.
inline constexpr std::size_t MAX_ROOM_LISTINGS = 256;
inline constexpr std::size_t MAX_PEER_ADDRESSES = 16;
inline constexpr std::size_t CHAT_LOG_LINES = 7;

// The quick chat phrases, by the number CHAT carries.
inline constexpr std::array<std::string_view, 8> QUICK_CHAT = {
    "I'm ready!",       "Give me a second.", "First to 3?",  "First to 5?",
    "One more match!", "Good games!",       "Nice combo!", "Gotta run, thanks!"};
inline constexpr std::array<std::string_view, 5> FORMAT_NAMES = {"First to 2", "First to 3", "First to 5", "Endless",
                                                                 "First to 10"};
inline constexpr std::array<std::string_view, 3> MODE_NAMES = {"1v1", "Tag Team", "Battle Royale"};

// The name shown with its tag: "name #tag", the name alone without one.
std::string tagged_name(std::string_view name, std::string_view tag);
// "Rematch", "Character Select", "Return to Room", "Leave to Main Menu" for 0..3; else empty.
std::string_view post_match_choice_label(int choice);
// The wins that end a set in a room format (0 for Endless, which never ends).
int wins_needed(int format);
// "+n" for n >= 0, "-n" below.
std::string signed_number_text(int n);
// The text split at every "|"; an empty last piece is dropped.
std::vector<std::string> split_fields(std::string_view text);

// The lobby client's state: the profile, the session record and what is worked out once
// (the connection kind, the identity token). The program holds one; tests hold several.
class LobbyClient {
 public:
  LobbyClient(LobbySystem system, LobbySocket& socket, LanSocket* lan = nullptr);

  PlayerProfile profile;
  LobbyState state;

  // Reads the profile once per client (later calls return at once); makes a new identity
  // when the file holds none and saves it.
  void load_profile();
  // Rewrites the profile file whole; it holds the secret, so it is the owner's only.
  void save_profile();
  // 64 hexadecimal digits proving the identity, or empty when none can be made.
  std::string identity_token();

  bool lobby_server_address(std::string& host, kelprun::u32& port) const;
  bool profile_and_server(std::string& host, kelprun::u32& port);
  bool lobby_start(bool use_profile_port);

  std::string detect_connection() const;
  // Worked out (and logged) on the first call, the same afterwards.
  const std::string& connection_kind();

  // The card fields in their order: name, icon, title, comment, rank, tag, conn, uuid, and
  // with a ranked tag sp and sr.
  LobbyFields my_card_fields();
  void send_to_server(std::string_view kind, LobbyFields fields);
  void send_to_peer(const std::string& host, int port, std::string_view kind, const LobbyFields& fields);

  // The steady clock in milliseconds, truncated to 32 bits (the "t" of requests).
  kelprun::u32 clock_ms() const;
  LobbyTime now() const { return system_.steady_ns(); }
  kelprun::i64 ms_since(LobbyTime stamp) const;

  // One lobby message from the shared socket, with its sender.
  void lobby_dispatch(const LobbyMessage& message, const std::string& from_host, int from_port);
  // Once a frame: the LAN socket's announcements, the queued lobby messages, the expiry.
  void lobby_lan_pump();
  // Once a frame after the pump: every periodic send, resend and give-up.
  void lobby_tick();
  void lobby_leave(bool send_goodbye);
  void lobby_register_now();
  std::string lan_address_list() const;
  void open_lan_socket();
  void close_lan_socket();

  bool create_room(bool is_private, int format);
  std::string make_room_id() const;
  std::string make_room_code() const;
  std::string room_display_name() const;
  void start_room_session(bool is_host);
  void join_room(const RoomListing* listing, const std::string& code, bool through_server);
  void report_nat_path(const std::string& host, int port);

  void send_card();
  void send_quick_chat(int id);
  void send_pick(int choice);
  // The room screen's confirm; false when nobody else is there or a GO is pending.
  bool toggle_ready();
  // 3 when the match starts on this copy, else 0.
  int room_ready_step();
  bool room_has_opponent() const;
  int royale_player_count() const;
  bool royale_room_active() const { return state.room_mode == 2 && state.room_role != 0; }
  void remove_royale_guest(int slot, const std::string& reason);
  void send_roster();
  int start_royale_match();
  // TALVOK_DEV_LOBBY_GO_MS when above 1200, else 1200; read once.
  int go_delay_ms() const;
  void lobby_peer_gone(const std::string& reason);

  // The end of an online match, as the replay module hands the room back: a result (winner 0
  // host, 1 joiner, a battle royale's slot, -1 none), or a match that broke off.
  void lobby_match_over(int winner, bool other_player_gone);
  void lobby_after_match(std::string reason);
  // What the online screens open on: the live screens, back in the room after a match, the
  // screen the after-match flow chose, or the Online Versus menu.
  void lobby_enter_online();
  // The room's netplay link started again for its next match.
  void lobby_restart_netplay();

  // The cards as the online and post-match screens show them: this player's from the profile,
  // the opponent's from its last card; a chat shows for 4 s after it was said.
  FighterCardView my_card_view();
  FighterCardView opponent_card_view() const;

  // The post-match choices: begun once when the screen opens, then one step a frame with the
  // local pick (-1 none yet) that fills the view. 0 undecided, 1 rematch, 2 character select,
  // 3 back to the room, 4 left to the main menu, 5 no room or opponent any more.
  // Questions from the overlay, the replays and the host shell.
  bool lobby_room_live() const;
  bool ranked_room_active() const;
  // False without a room and opponent or for an unknown format; else the set score, and
  // whether the format ends a set.
  bool online_set_score(LobbySetScore& score) const;
  bool online_side_card(int side, SideCard& card);
  bool royale_side_card(int slot, SideCard& card);
  void local_side_card(SideCard& card);
  // Whether the match now starting is published as live, with its id and header fields.
  bool lobby_live_match_info(LiveMatchInfo& info, std::string& id);
  // The listed rooms that are not private, waiting first, then by ping, then by name.
  std::vector<const RoomListing*> visible_rooms() const;

  // Signals: the pending notice taken, the live list next, the online hub, the Ranking &
  // Leaderboard entry and the ways out.
  std::string lobby_take_notice();
  void lobby_return_to_live_list() { state.return_to_live_list = true; }
  void online_hub_request() { online_hub_requested_ = true; }
  void online_hub_clear() { online_hub_requested_ = false; }
  bool online_hub_requested() const { return online_hub_requested_; }
  void lobby_enter_ranking();
  void lobby_leave_all();
  void lobby_shutdown();

  void lobby_post_match_begin();
  int lobby_post_match_step(int local_pick, PostMatchView& view);
  int royale_post_match_step(int local_pick, PostMatchView& view);

  // The online screens' notice line for `duration_ms` from now; logged.
  void show_timed_notice(const std::string& text, int duration_ms = 5000);
  void show_lobby_message(const std::string& title, const std::string& text, int return_screen);
  void clear_opponent();
  void add_chat_line(int slot, const std::string& name, const std::string& text);

 // What the online screens reach of the machine and the shared socket.
  LobbySystem& system() { return system_; }
  LobbySocket& socket() { return socket_; }

 private:
  struct Sender;
  void enter_joined_room(const std::string& host, int port, const LobbyMessage& message);
  bool accept_is_for_this_join(const LobbyMessage& message) const;
  bool dispatch_server_reply(const LobbyMessage& message, const std::string& from_host, int from_port);
  bool dispatch_room_message(const LobbyMessage& message, Sender& sender);
  void dispatch_opponent_message(const LobbyMessage& message);
  bool royale_host_message(const LobbyMessage& message, const std::string& from_host, int from_port);
  bool royale_guest_message(const LobbyMessage& message, const std::string& from_host, int from_port);
  void royale_join(const LobbyMessage& message, const std::string& from_host, int from_port, int sender_slot);
  LobbyFields royale_accept_fields(int slot);
  void take_guest_card(int slot, const LobbyMessage& message);
  void take_guest_chat(int slot, const LobbyMessage& message);
  void take_roster(const LobbyMessage& message);
  void take_relayed_chat(const LobbyMessage& message);
  void royale_host_gone(const std::string& ending);
  void royale_host_upkeep();
  int royale_ready_step();
  void start_ranked_report();
  void take_local_pick(int local_pick);
  int decide_one_to_one();
  int decide_royale();
  void fill_post_match_view(PostMatchView& view);
  void fill_royale_post_match_view(PostMatchView& view);
  void royale_match_over(int winner, bool other_player_gone);
  void royale_after_match(const std::string& reason);
  bool back_in_room_after_match();
  void take_rooms(const LobbyMessage& message);
  void take_intro(const LobbyMessage& message);
  void take_error(const LobbyMessage& message);
  void take_registered(const LobbyMessage& message);
  void take_matched(const LobbyMessage& message);
  void take_ranked_result(const LobbyMessage& message);
  void take_board(const LobbyMessage& message);
  void admit_join(const LobbyMessage& message, const std::string& from_host, int from_port, bool from_opponent);
  void read_opponent_card(const LobbyMessage& message);
  void read_card_extras(const LobbyMessage& message);
  void take_opponent_chat(const LobbyMessage& message);
  void take_announce(const LobbyMessage& message, const std::string& from_host);
  RoomListing* listing_for(const std::string& id);
  void room_status(int& players, std::string& status) const;
  LobbyFields room_fields(const std::string& address_key, const std::string& address);
  void send_host_announcements();
  void send_room_list_upkeep();
  void send_join_upkeep();
  void give_up_join();
  void send_server_upkeep();
  void send_register_by_rule();
  void recreate_room(bool is_private, int format, std::string old_code);
  std::vector<std::string> local_ipv4_addresses() const;
  kelprun::u32 random_word() const;

 private:
  void log(const std::string& line) const { system_.log(line); }
  std::optional<std::string> environment(const char* name) const { return system_.environment(name); }
  std::optional<std::string> set_environment(const char* name) const;
  void read_profile_file();
  bool ensure_identity();
  void apply_environment_overrides();

  LobbySystem system_;
  LobbySocket& socket_;
  LanSocket* lan_;
  mutable int go_delay_ms_ = -1;
  bool online_hub_requested_ = false;
  std::once_flag connection_once_;
  std::string connection_kind_;
  std::string token_source_;
  std::string token_;
};

}  // namespace talvok
