// What the overlay, the replays and the host shell ask of the lobby.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

// Answers questions about the room, the players and the room list from the client's state, and
// carries out leaving, shutdown and entering the ranking screen. The side cards come from the
// spectated match, the local profile or the opponent's room entry, depending on what is active. An
// empty rank is shown as UNRANKED where another player's rank or the live match is described.
std::string shown_rank(const std::string& rank) { return rank.empty() ? "UNRANKED" : rank; }

constexpr int UNMEASURED_PING = 100000;

// Waiting rooms come first, then lower pings, then names. A negative ping means unmeasured and
// sorts as 100000, so a waiting room without a ping still comes before a room with another status
// at 20 ms.
bool room_list_before(const RoomListing* a, const RoomListing* b) {
  const bool a_waiting = a->status == "Waiting";
  const bool b_waiting = b->status == "Waiting";
  if (a_waiting != b_waiting) return a_waiting;
  const int a_ping = a->ping < 0 ? UNMEASURED_PING : a->ping;
  const int b_ping = b->ping < 0 ? UNMEASURED_PING : b->ping;
  if (a_ping != b_ping) return a_ping < b_ping;
  return a->room_name < b->room_name;
}

}  // namespace

bool LobbyClient::lobby_room_live() const {
  return state.room_role != 0 && room_has_opponent() && state.lobby_running && socket_.is_open();
}

// Turns false once the set's report has begun, because start_ranked_report clears ranked_matched.
bool LobbyClient::ranked_room_active() const {
  return state.ranked_matched && state.room_role != 0 && state.opponent.present;
}

bool LobbyClient::online_set_score(LobbySetScore& score) const {
  if (state.room_role == 0 || !state.opponent.present || state.room_format < 0 || state.room_format > 4) return false;
  score.target = wins_needed(state.room_format);
  score.wins = {state.host_wins, state.joiner_wins};
  // Format 3 has no target, so the result is false although the score has been filled in.
  return score.target > 0;
}

// Leaves points and rating alone; the callers set them.
void LobbyClient::local_side_card(SideCard& card) {
  load_profile();
  card.name = profile.name;
  card.tag = profile.player_tag;
  card.rank_title = profile.rank_label;
  card.connection = connection_kind();
  card.is_me = true;
}

// Side 0 is the host and side 1 the joiner. A false result means there is nobody known to show on
// that side.
bool LobbyClient::online_side_card(int side, SideCard& card) {
  if (side < 0 || side > 1) return false;
  // Comes before the room checks, because in a watched match neither side is the local player.
  if (system_.spectating && system_.spectating()) {
    std::string name, rank;
    if (system_.watched_side) system_.watched_side(side, name, rank);
    card.name = name;
    card.rank_title = rank;
    card.tag.clear();
    card.connection.clear();
    card.is_me = false;
    card.points = -1;
    card.rating = -1;
    return !name.empty();
  }
  load_profile();
  const bool in_room = state.room_role != 0 && state.opponent.present;
  // Outside a room the netplay role decides the side, and then only the local card can be given,
  // as there is no opponent entry to read.
  const int my_side = in_room ? (state.room_role == 2 ? 1 : 0)
                              : (system_.netplay_is_host && system_.netplay_is_host() ? 0 : 1);
  if (side == my_side) {
    local_side_card(card);
    const bool tagged = !profile.player_tag.empty();
    // Without a tag the stored standing is not shown, and -1 stands for no number.
    card.points = tagged ? profile.ranked_sp : -1;
    card.rating = tagged ? profile.ranked_elo : -1;
    return true;
  }
  if (!in_room) return false;
  const RoomMember& other = state.opponent;
  card.name = other.name;
  card.tag = other.tag;
  card.rank_title = shown_rank(other.rank);
  card.connection = other.conn;
  card.points = other.sp;
  card.rating = other.elo;
  card.is_me = false;
  return true;
}

bool LobbyClient::royale_side_card(int slot, SideCard& card) {
  if (slot < 0 || slot > 3 || !royale_room_active()) return false;
  card.points = -1;
  card.rating = -1;
  if (slot == state.my_slot) {
    local_side_card(card);
    return true;
  }
  const RoomMember& member = state.slots[static_cast<std::size_t>(slot)];
  if (!member.present) return false;
  card.name = member.name;
  card.tag = member.tag;
  card.rank_title = shown_rank(member.rank);
  card.connection = member.conn;
  card.is_me = false;
  return true;
}

// Only the host describes the match, so two players do not both supply it. The id is written only
// when the answer is true.
bool LobbyClient::lobby_live_match_info(LiveMatchInfo& info, std::string& id) {
  if (state.room_role != 1 || !state.opponent.present || !state.server_known) return false;
  if (environment("TALVOK_LIVE") == std::optional<std::string>("0")) return false;
  const bool ranked = state.ranked_matched;
  // The private setting holds back ordinary rooms; a ranked match goes on regardless.
  if (!ranked && state.room_private) return false;
  const std::string live = ranked ? state.ranked_match_id : state.live_id;
  if (live.size() != 8) return false;
  id = live;
  info.ranked = ranked;
  info.names = {profile.name, state.opponent.name};
  info.ranks = {shown_rank(profile.rank_label), shown_rank(state.opponent.rank)};
  info.set_score = std::to_string(state.host_wins) + "-" + std::to_string(state.joiner_wins);
  info.fingerprint = system_.build_fingerprint ? system_.build_fingerprint() : std::string();
  return true;
}

// The pointers lead into state.rooms and hold only while those entries exist, so they should be
// fetched again after the list changes.
std::vector<const RoomListing*> LobbyClient::visible_rooms() const {
  std::vector<const RoomListing*> rooms;
  for (const auto& [id, listing] : state.rooms)
    if (!listing.is_private) rooms.push_back(&listing);
  std::stable_sort(rooms.begin(), rooms.end(), room_list_before);
  return rooms;
}

// The swap empties the stored notice, so one notice is handed out once.
std::string LobbyClient::lobby_take_notice() {
  std::string notice;
  notice.swap(state.pending_notice);
  return notice;
}

void LobbyClient::lobby_enter_ranking() {
  load_profile();
  state.screens_entered = true;
  state.text_entry_open = false;
  state.ranking_entry = true;
  // Leaves the room before the screen fields are set and the lobby is started for the ranking.
  if (state.room_role != 0) lobby_leave(false);
  state.screen = 8;
  state.cursor = 0;
  state.last_leaderboard_sent = 0;
  state.board_loaded = false;
  lobby_start(false);
  std::string host;
  kelprun::u32 port = 0;
  log("[lobby] Ranking & Leaderboard opened" +
      (lobby_server_address(host, port) ? " (server " + host + ")" : std::string(" (LAN mode)")));
}

void LobbyClient::lobby_leave_all() {
  // Leaving comes first, while the LAN socket has not yet been closed by this call.
  lobby_leave(true);
  close_lan_socket();
}

void LobbyClient::lobby_shutdown() {
  lobby_leave_all();
  // The versus connection is left after the lobby, and only if a versus match is active.
  if (system_.online_versus_active && system_.online_versus_active()) socket_.leave();
  if (system_.spectate_shutdown) system_.spectate_shutdown();
}

}  // namespace talvok
