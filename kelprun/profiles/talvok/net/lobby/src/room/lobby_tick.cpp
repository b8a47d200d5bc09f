// The lobby's one periodic step, and leaving the room.
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

constexpr LobbyTime JOIN_GIVE_UP_NS = 9'001'000'000ull;
constexpr kelprun::i64 ROYALE_SILENCE_MS = 6000;

// True once `period_ms` have passed since the stamp, which then moves to now.
bool due(LobbyTime& stamp, LobbyTime now, kelprun::i64 period_ms) {
  // Whole milliseconds are compared, so 999.9 ms is not yet 1000. The stamp moves to now and not
  // by one period, so a late tick sends once instead of catching up. A call has a side effect,
  // which makes its place in an && chain matter.
  if (static_cast<kelprun::i64>(now - stamp) / 1'000'000 < period_ms) return false;
  stamp = now;
  return true;
}

}  // namespace

kelprun::i64 LobbyClient::ms_since(LobbyTime stamp) const {
  // Both values are made signed first, so a stamp slightly ahead of the clock gives a small
  // negative number and not a huge age.
  return (static_cast<kelprun::i64>(now()) - static_cast<kelprun::i64>(stamp)) / 1'000'000;
}

std::vector<std::string> LobbyClient::local_ipv4_addresses() const {
  return system_.local_ipv4 ? system_.local_ipv4() : std::vector<std::string>{};
}

// Each local address is paired with the lobby socket's port and joined by commas, the form in
// which report_nat_path searches a peer's list. No local addresses give an empty string.
std::string LobbyClient::lan_address_list() const {
  std::string list;
  const std::string port = std::to_string(socket_.local_port());
  for (const std::string& address : local_ipv4_addresses()) {
    if (!list.empty()) list += ",";
    list += address + ":" + port;
  }
  return list;
}

// Outside the royale mode, a present opponent means "Full" only while the room screen, 6, is up
// and no match runs; any other screen already counts as "In match". In the royale mode the fourth
// player makes it "Full".
void LobbyClient::room_status(int& players, std::string& status) const {
  if (state.room_mode == 2 && state.room_role != 0) {
    players = royale_player_count();
    status = state.in_match ? "In match" : players > 3 ? "Full" : "Waiting";
    return;
  }
  players = state.opponent.present ? 2 : 1;
  if (!state.opponent.present) {
    status = "Waiting";
  } else {
    status = !state.in_match && state.screen == 6 ? "Full" : "In match";
  }
}

// The room as ANNOUNCE and HOST carry it; they differ in one address field ("port" or "lan").
LobbyFields LobbyClient::room_fields(const std::string& address_key, const std::string& address) {
  int players = 1;
  std::string status;
  room_status(players, status);
  LobbyFields fields = my_card_fields();
  fields.insert(fields.end(), {{"id", state.room_id},
                               {"room", room_display_name()},
                               {"format", std::to_string(state.room_format)},
                               {"status", status},
                               {"private", state.room_private ? "1" : "0"},
                               {"code", state.room_code},
                               {address_key, address},
                               {"mode", std::to_string(state.room_mode)},
                               {"players", std::to_string(players)}});
  return fields;
}

// Meant to be called often; the senders hold their own stamps and decide what is due. Steps such
// as send_join_upkeep can end in lobby_leave, so each condition reads the state afresh, and the
// server upkeep at the end tests lobby_running again.
void LobbyClient::lobby_tick() {
  if (state.room_role == 1 && state.lobby_running) send_host_announcements();
  if (state.lobby_running && (state.screen == 2 || (state.screen == 5 && state.quick_match_searching))) {
    send_room_list_upkeep();
  }
  if (state.joining) send_join_upkeep();
  if (state.opponent.present && ms_since(state.last_card_sent) >= 1000) send_card();
  if (state.room_mode == 2 && state.room_role == 1) royale_host_upkeep();
  if (state.room_mode == 2 && state.room_role == 2 && !state.in_match && state.opponent.present &&
      ms_since(state.opponent.last_heard) > ROYALE_SILENCE_MS) {
    royale_host_gone(" stopped answering.");
  }
  if (state.lobby_running && state.server_known) send_server_upkeep();
}

void LobbyClient::send_host_announcements() {
  const LobbyTime t = now();
  // due() stands first, so its stamp moves even with no LAN socket open. For HOST below, the
  // server test stands first, so the stamp stays old until a server is known and the first HOST
  // then goes at once.
  if (due(state.last_announce_sent, t, 1000) && lan_ && lan_->is_open()) {
    lan_->send_announce(build_lobby_message("ANNOUNCE", room_fields("port", std::to_string(socket_.local_port()))));
  }
  if (state.server_known && due(state.last_host_sent, t, 2000)) {
    // The server acts on HOST only for the owner of the room id, proven by the token.
    LobbyFields fields = room_fields("lan", lan_address_list());
    fields.emplace_back("token", identity_token());
    send_to_server("HOST", std::move(fields));
  }
  // Sending to the guest's possible addresses opens this side's NAT for its JOINs. It ends at the
  // deadline or when admit_join empties the list.
  if (!state.punch_targets.empty() && t < state.punch_deadline && due(state.last_punch_sent, t, 150)) {
    for (const PeerAddress& target : state.punch_targets) {
      send_to_peer(target.host, target.port, "PUNCH", {{"id", state.room_id}});
    }
  }
}

void LobbyClient::send_room_list_upkeep() {
  const LobbyTime t = now();
  if (state.server_known && due(state.last_list_sent, t, 2000)) send_to_server("LIST", {});
  for (auto& [id, listing] : state.rooms) {
    // Each listing has its own stamp, so a new room is probed promptly whatever the others'
    // timing. Listings without an address cannot be probed.
    if (listing.address.empty() || !due(listing.last_probe_sent, t, 1000)) continue;
    send_to_peer(listing.address, listing.port, "PROBE", {{"t", std::to_string(clock_ms())}});
  }
}

// Asks the server for an introduction once a second and tries every known address each 200 ms. The
// two run side by side, and addresses learned meanwhile are in the next round.
void LobbyClient::send_join_upkeep() {
  const LobbyTime t = now();
  if (state.waiting_for_introduction && due(state.last_server_join_sent, t, 1000)) {
    send_to_server("JOIN", {{"id", state.join_room_id},
                            {"code", state.join_code},
                            {"lan", lan_address_list()},
                            {"name", profile.name}});
  }
  if (!due(state.last_direct_join_sent, t, 200)) return;
  LobbyFields fields = my_card_fields();
  fields.insert(fields.end(), {{"id", state.join_room_id}, {"code", state.join_code}});
  for (const PeerAddress& candidate : state.join_candidates) send_to_peer(candidate.host, candidate.port, "JOIN", fields);
  // Reached only when a direct round was due, so the search ends with the first round at or after
  // about nine seconds. It has to come last, since giving up resets the join.
  if (t - state.join_start >= JOIN_GIVE_UP_NS) give_up_join();
}

void LobbyClient::give_up_join() {
  // Logged before lobby_leave, which clears the public address.
  log("[lobby] nat: no answer from " + std::to_string(state.join_candidates.size()) +
      " address(es) of the host; the server saw it at " +
      (state.peer_public_address.empty() ? std::string("(no introduction came)") : state.peer_public_address));
  // lobby_leave clears ranked_matched, so what the message depends on is copied first.
  const bool ranked = state.ranked_matched;
  const bool no_candidates = state.join_candidates.empty();
  const bool server_known = state.server_known;
  lobby_leave(false);
  if (ranked) {
    show_lobby_message("Ranked Match", "Could not reach the opponent. Nothing was counted: search again.", 0);
  } else if (no_candidates) {
    show_lobby_message("Could not join",
                       server_known ? "No room with that code was found."
                                    : "No room with that code is on this network (LAN mode).",
                       2);
  } else {
    show_lobby_message("Could not join",
                       "The room did not answer. It may have closed, or the two networks cannot reach each other "
                       "(try Direct Connect).",
                       2);
  }
}

void LobbyClient::send_server_upkeep() {
  const std::string token = identity_token();
  const LobbyTime t = now();
  send_register_by_rule();
  if (state.ranked_queued && due(state.last_ranked_queue_sent, t, 2000)) {
    send_to_server("RANKED_QUEUE", {{"uuid", profile.player_uuid}, {"token", token}, {"lan", lan_address_list()}});
  }
  if (state.report_pending && due(state.last_ranked_report_sent, t, 1000)) {
    send_to_server("RANKED_REPORT", {{"uuid", profile.player_uuid},
                                     {"token", token},
                                     {"match", state.reported_match_id},
                                     {"winner", state.reported_winner}});
    // The test sits inside the resend step, so the end is noticed on one of the one-second
    // repeats: the report goes out a last time and is then dropped.
    if (ms_since(state.report_start) > 30000) {
      state.report_pending = false;
      state.ranked_result_text =
          "Ranked: the lobby server did not confirm the result (the other player's report never came).";
      log("[lobby] ranked report: no result after 30 s");
    }
  }
  if (state.screen == 8 && due(state.last_leaderboard_sent, t, 5000)) {
    send_to_server("LEADERBOARD", {{"uuid", profile.player_uuid}, {"token", token}});
  }
  // The host's counterpart to give_up_join: a matched opponent that has not been seated after 20
  // seconds ends the match. lobby_leave clears ranked_matched, so this happens once.
  if (state.ranked_matched && state.room_role == 1 && !state.opponent.present && ms_since(state.matched_time) > 20000) {
    lobby_leave(false);
    show_lobby_message("Ranked Match", "The opponent could not connect. Nothing was counted: search again.", 0);
  }
}

void LobbyClient::send_register_by_rule() {
  const bool same_name = state.registered_name == profile.name;
  // Unregistered copies try every 3 seconds and registered ones renew every 4. A new name while
  // registered gives a period of 0 and goes out at once; it also clears the registered flag, so
  // the 3-second pace holds until the flag is set again.
  const kelprun::i64 period = !state.registered ? 3000 : same_name ? 4000 : 0;
  if (!due(state.last_register_sent, now(), period)) return;
  if (!same_name) {
    state.registered_name = profile.name;
    state.registered = false;
  }
  lobby_register_now();
}

void LobbyClient::lobby_register_now() {
  if (!state.lobby_running || !state.server_known) return;
  send_to_server("REGISTER", {{"uuid", profile.player_uuid}, {"token", identity_token()}, {"name", profile.name}});
}

// Returns the room, match and ranked state to its start, and is also used to clear the ground
// before a new room. The order matters: messages need the addresses, the role and the open socket,
// so they go before the resets. The screen, room id, room code and a pending ranked report are
// left as they are, so callers choose the next screen themselves.
void LobbyClient::lobby_leave(bool send_goodbye) {
  if (send_goodbye) {
    // Datagrams can be lost and no answer is awaited, so the goodbye is sent three times.
    for (int i = 0; i < 3; ++i) {
      if (state.opponent.present) send_to_peer(state.opponent.address, state.opponent.port, "LEAVE", {});
    }
    if (state.room_mode == 2 && state.room_role == 1) {
      for (std::size_t slot = 1; slot < state.slots.size(); ++slot) {
        const RoomMember& guest = state.slots[slot];
        if (!guest.present) continue;
        for (int i = 0; i < 3; ++i) send_to_peer(guest.address, guest.port, "LEAVE", {});
      }
    }
  }
  state.room_mode = 0;
  state.my_slot = 0;
  state.slots.fill(RoomMember{});
  state.slot_wins.fill(0);
  // 0 is a real choice, so "no pick" has to be -1.
  state.slot_picks.fill(-1);
  state.go_counter = 0;
  state.last_go_seen = 0;
  state.go_pending = false;
  state.chat_log.clear();
  state.slot_chat_sequence.fill(-1);
  state.set_winner = -1;
  // Has to run while the role is still 1 and before socket_.leave() below.
  if (state.room_role == 1) {
    send_to_server("UNHOST", {{"id", state.room_id}, {"uuid", profile.player_uuid}, {"token", identity_token()}});
  }
  if (system_.relay_match_over) system_.relay_match_over();
  state.live_id.clear();
  // Either flag means the socket is in use, so both are tested before they are cleared.
  if (state.netplay_started_by_lobby || state.lobby_running) socket_.leave();
  state.lobby_running = false;
  state.netplay_started_by_lobby = false;
  state.room_role = 0;
  state.joining = false;
  state.waiting_for_introduction = false;
  state.peer_public_address.clear();
  state.quick_match_searching = false;
  state.my_ready = false;
  state.quick_chat_open = false;
  state.punch_targets.clear();
  state.in_match = false;
  state.set_over = false;
  state.match_finished = false;
  state.host_wins = 0;
  state.joiner_wins = 0;
  state.matches_in_room = 0;
  state.room_rounds = 0;
  state.ranked_queued = false;
  state.ranked_matched = false;
  state.ranked_match_id.clear();
  // Takes back the round count that room_ready_step set for the match.
  if (system_.set_rounds_override) system_.set_rounds_override(-1);
  clear_opponent();
}

}  // namespace talvok
