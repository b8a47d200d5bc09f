// What the lobby server's replies change: the room list, introductions, refusals, the
// registration, ranked matching and results, the leaderboard.
#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"
#include "room_addresses.h"

namespace talvok {

namespace {

// Reads seven columns beginning at first and leaves row untouched when there are fewer. Board rows
// start at 0; the player's own row starts at 1, because its position comes first, and so needs
// eight items.
bool parse_board_row(const std::vector<std::string>& items, std::size_t first, LeaderboardRow& row) {
  if (items.size() < first + 7) return false;
  row.name = items[first];
  row.tag = items[first + 1];
  row.rank_label = items[first + 2];
  row.sp = kelprun::read_decimal(items[first + 3]);
  row.elo = kelprun::read_decimal(items[first + 4]);
  row.wins = kelprun::read_decimal(items[first + 5]);
  row.losses = kelprun::read_decimal(items[first + 6]);
  row.present = true;
  return true;
}

}  // namespace

std::string tagged_name(std::string_view name, std::string_view tag) {
  std::string text(name);
  if (!tag.empty()) text.append(" #").append(tag);
  return text;
}

// Zero gets a plus sign too: 12 becomes +12, 0 becomes +0 and -3 stays -3.
std::string signed_number_text(int n) { return (n >= 0 ? "+" : "") + std::to_string(n); }

// Empty fields between bars are kept, so columns do not shift, but an empty field after the last
// bar is dropped: "a||b" gives three items with an empty middle one, while "a|b|" gives two. Empty
// text gives no items.
std::vector<std::string> split_fields(std::string_view text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      if (start < text.size()) items.emplace_back(text.substr(start));
      return items;
    }
    items.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

// Returns true when the reply was taken. MATCHED and RANKED_RESULT also need the state that asked
// for them; a match found after leaving the queue, or a result for another match id, falls through
// to false.
bool LobbyClient::dispatch_server_reply(const LobbyMessage& message, const std::string&, int) {
  const std::string& kind = message.kind;
  if (kind == "ROOMS") {
    take_rooms(message);
  } else if (kind == "INTRO") {
    take_intro(message);
  } else if (kind == "ERROR") {
    take_error(message);
  } else if (kind == "REGISTERED") {
    take_registered(message);
  } else if (kind == "QUEUED") {
    state.queue_waiting = field_int(message, "waiting", 1);
  } else if (kind == "MATCHED" && state.ranked_queued) {
    take_matched(message);
  } else if (kind == "REPORTED") {
  } else if (kind == "RANKED_RESULT" && state.report_pending && get_field(message, "match") == state.reported_match_id) {
    take_ranked_result(message);
  } else if (kind == "BOARD") {
    take_board(message);
  } else if (kind == "HOSTED") {
    // HOSTED can arrive repeatedly, so the address is logged just the first time.
    if (!state.hosted_logged) {
      state.hosted_logged = true;
      log("[lobby] nat: the server sees this room at " + get_field(message, "pub") + " (local UDP port " +
          std::to_string(socket_.local_port()) + ")");
    }
  } else {
    return false;
  }
  return true;
}

// Finds or creates a listing and returns a pointer into state.rooms, or null when the id is new
// and the list is full. Known rooms are still updated at the cap.
RoomListing* LobbyClient::listing_for(const std::string& id) {
  const auto found = state.rooms.find(id);
  if (found != state.rooms.end()) return &found->second;
  // Past the cap a new room waits until an old listing expires.
  if (state.rooms.size() >= MAX_ROOM_LISTINGS) return nullptr;
  return &state.rooms[id];
}

void LobbyClient::take_rooms(const LobbyMessage& message) {
  for (int i = 0; i < 64; ++i) {
    const std::string row = get_field(message, "r" + std::to_string(i));
    // Rows are numbered without gaps, so the first empty one ends the list, with 64 as the upper
    // limit.
    if (row.empty()) break;
    const std::vector<std::string> items = split_fields(row);
    // Seven columns are required. The player's own room is skipped so it does not show up among
    // the rooms to join.
    if (items.size() < 7 || items[0] == state.room_id) continue;
    RoomListing* listing = listing_for(items[0]);
    if (listing == nullptr) continue;
    listing->id = items[0];
    listing->room_name = items[1];
    listing->host_name = items[2];
    listing->icon = items[3];
    listing->title = items[4];
    // A room already found on the local network keeps that source even when the server lists it as
    // well.
    if (listing->source != "LAN") listing->source = "Online";
    listing->format = std::clamp(kelprun::read_decimal(items[5]), 0, 4);
    listing->status = items[6];
    listing->server_ping = items.size() >= 8 ? items[7] : std::string();
    // Mode, capacity and players build on one another in this order. A row with mode 2 and 9
    // players gets capacity 4 and is clamped to 4 players. Without a mode column the room counts
    // as mode 0 with two places, and without a player count it is derived from the status.
    listing->mode = items.size() >= 9 ? std::clamp(kelprun::read_decimal(items[8]), 0, 2) : 0;
    listing->capacity = listing->mode == 2 ? 4 : 2;
    listing->players = items.size() >= 10 ? std::clamp(kelprun::read_decimal(items[9]), 1, listing->capacity)
                                          : (listing->status == "Waiting" ? 1 : 2);
    listing->last_seen = now();
  }
}

// The server introduces both sides to each other. A host gets fresh targets to punch towards for a
// limited time; a joiner adds the host's addresses to the candidates it already has. An
// introduction that comes when neither applies is ignored.
void LobbyClient::take_intro(const LobbyMessage& message) {
  const std::string pub = get_field(message, "pub");
  const std::string lan = get_field(message, "lan");
  if (state.room_role == 1) {
    state.punch_targets = learned_addresses(pub + "," + lan);
    state.punch_deadline = now() + 8'000'000'000ull;
    state.last_punch_sent = 0;
    state.peer_public_address = pub;
    state.peer_lan_addresses = lan;
    log("[lobby] server: " + get_field(message, "name") + " is joining from " + pub);
    return;
  }
  if (!state.joining) return;
  add_new_addresses(state.join_candidates, pub + "," + lan);
  state.join_room_id = get_field(message, "id", state.join_room_id);
  state.peer_public_address = pub;
  state.peer_lan_addresses = lan;
  // The join clock restarts at the first introduction, so time spent waiting for the server is not
  // charged to the attempt. A repeated INTRO does not extend it.
  if (state.waiting_for_introduction) {
    state.join_start = now();
    state.waiting_for_introduction = false;
  }
  log("[lobby] server: the host is at " + pub + " (LAN " + lan + ")");
}

// The re field names the request that was refused. The queue, report and join branches also check
// that the request is still open, so a late refusal cannot throw the player out of something else.
void LobbyClient::take_error(const LobbyMessage& message) {
  const std::string re = get_field(message, "re");
  const std::string reason = get_field(message, "reason", "The server said no.");
  if (re == "REGISTER") {
    state.registered = false;
    show_timed_notice("Lobby server: " + reason);
  } else if (re == "RANKED_QUEUE" && state.ranked_queued) {
    lobby_leave(false);
    show_lobby_message("Ranked Match", reason, 0);
  } else if (re == "RANKED_REPORT" && state.report_pending) {
    state.report_pending = false;
    state.ranked_result_text = "Ranked: " + reason;
    log("[lobby] ranked report: " + reason);
  } else if (re == "LEADERBOARD") {
    state.board_loaded = false;
    show_timed_notice("Lobby server: " + reason);
  } else if ((re.empty() || re == "JOIN") && state.joining) {
    lobby_leave(false);
    show_lobby_message("Could not join", reason, 2);
  }
}

void LobbyClient::take_registered(const LobbyMessage& message) {
  const bool was_registered = state.registered;
  state.registered = true;
  const std::string tag = clean_text(get_field(message, "tag"), 4);
  const std::string rank = clean_text(get_field(message, "rank", "UNRANKED"), 16);
  const int sp = field_int(message, "sp", profile.ranked_sp);
  const int elo = field_int(message, "elo", profile.ranked_elo);
  const int wins = field_int(message, "wins", profile.ranked_wins);
  const int losses = field_int(message, "losses", profile.ranked_losses);
  // The profile is written just when a value differs, so repeated registrations do not save it
  // each time. Missing numbers default to the stored ones and therefore count as unchanged.
  if (tag != profile.player_tag || rank != profile.rank_label || sp != profile.ranked_sp ||
      elo != profile.ranked_elo || wins != profile.ranked_wins || losses != profile.ranked_losses) {
    profile.player_tag = tag;
    profile.rank_label = rank;
    profile.ranked_sp = sp;
    profile.ranked_elo = elo;
    profile.ranked_wins = wins;
    profile.ranked_losses = losses;
    save_profile();
  }
  state.season = get_field(message, "season", state.season);
  // Uses the value from before this reply, so the line is logged on the change to registered and
  // not on each renewal.
  if (!was_registered) {
    log("[lobby] registered with the lobby server: " + tagged_name(profile.name, tag) + ", " + rank + ", " +
        std::to_string(sp) + " SP, " + std::to_string(elo) + " SR (" + state.season + ")");
  }
}

// Both players get the same match id, and it serves as the code of a private room: the one with
// the host role opens the room under it, the other joins with it. That is how they meet without
// the room being picked from a list.
void LobbyClient::take_matched(const LobbyMessage& message) {
  const std::string match = clean_text(get_field(message, "match"), 8);
  const std::string peer = tagged_name(get_field(message, "peer_name", "Player"), get_field(message, "peer_tag"));
  const std::string peer_pub = get_field(message, "peer_pub");
  const std::string peer_lan = get_field(message, "peer_lan");
  const bool hosting = get_field(message, "role") == "host";
  log("[lobby] ranked match " + match + " against " + peer + " (" + (hosting ? "hosting" : "joining") + ")");
  if (hosting) {
    state.room_role = 1;
    state.room_id = make_room_id();
    state.room_code = match;
    state.room_private = true;
    // A ranked room does not take over the format and rounds of an earlier room; both go back to
    // 0, as do the wins.
    state.room_format = 0;
    state.room_rounds = 0;
    state.last_host_sent = 0;
    state.last_announce_sent = 0;
    clear_opponent();
    state.host_wins = 0;
    state.joiner_wins = 0;
    state.set_over = false;
    start_room_session(true);
    state.screen = 6;
    state.quick_chat_open = false;
    state.punch_targets = learned_addresses(peer_pub + "," + peer_lan);
    state.punch_deadline = now() + 10'000'000'000ull;
    state.last_punch_sent = 0;
  } else {
    state.ranked_queued = false;
    join_room(nullptr, match, false);
    // The peer's addresses from the server are added to the candidates after join_room has begun
    // the attempt.
    add_new_addresses(state.join_candidates, peer_pub + "," + peer_lan);
  }
  state.ranked_queued = false;
  state.peer_public_address = peer_pub;
  state.peer_lan_addresses = peer_lan;
  state.ranked_matched = true;
  state.ranked_match_id = match;
  state.matched_time = now();
  state.ranked_result_text.clear();
  show_timed_notice("Ranked match found: " + peer);
}

void LobbyClient::take_ranked_result(const LobbyMessage& message) {
  // Clearing this makes dispatch_server_reply refuse a second copy of the same result.
  state.report_pending = false;
  const int dsp = field_int(message, "dsp", 0);
  const int delo = field_int(message, "delo", 0);
  profile.ranked_sp = field_int(message, "sp", profile.ranked_sp);
  profile.ranked_elo = field_int(message, "elo", profile.ranked_elo);
  profile.ranked_wins = field_int(message, "wins", profile.ranked_wins);
  profile.ranked_losses = field_int(message, "losses", profile.ranked_losses);
  profile.rank_label = clean_text(get_field(message, "rank", profile.rank_label), 16);
  save_profile();
  // With a gain of 25 to 1025 and a loss of 8 to 992, the text after the rank reads +25 SP (1025
  // SP), a bullet, then -8 SR (992 SR).
  state.ranked_result_text = profile.rank_label + "  " + signed_number_text(dsp) + " SP (" +
                             std::to_string(profile.ranked_sp) + " SP)  \u2022  " + signed_number_text(delo) +
                             " SR (" + std::to_string(profile.ranked_elo) + " SR)";
  log("[lobby] ranked result: " + state.ranked_result_text);
}

void LobbyClient::take_board(const LobbyMessage& message) {
  state.board_loaded = true;
  state.season = get_field(message, "season", state.season);
  state.board_players = field_int(message, "players", 0);
  // Cleared first, so a shorter board leaves no old rows behind. Reading stops at the first
  // missing or short row, and the position follows from the row's index.
  state.board_rows.clear();
  for (int i = 0; i < 10; ++i) {
    LeaderboardRow row = fresh_board_row();
    if (!parse_board_row(split_fields(get_field(message, "r" + std::to_string(i))), 0, row)) break;
    row.position = i + 1;
    state.board_rows.push_back(std::move(row));
  }
  const std::vector<std::string> me = split_fields(get_field(message, "me"));
  LeaderboardRow row = fresh_board_row();
  if (!me.empty() && parse_board_row(me, 1, row)) {
    row.position = kelprun::read_decimal(me[0]);
    state.my_board_row = row;
  } else {
    // A player without a row gets a blank one, so the standing from an earlier board does not
    // linger.
    state.my_board_row = fresh_board_row();
  }
}

}  // namespace talvok
