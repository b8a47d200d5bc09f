// REGISTER and LEADERBOARD: a player's identity, tag and standing.
#include "service/listed_text.h"
#include "service/service_state.h"
#include "service/token_check.h"
#include "talvok/lobby_server/rank_table.h"
#include "talvok/lobby_wire/hex_text.h"

namespace talvok {

namespace {

constexpr std::size_t NAME_LIMIT = 20;
// Checked for new players only; known ones can still register when the store is full.
constexpr std::size_t PLAYERS_KEPT = 1'000'000;
constexpr std::size_t BOARD_ROWS = 10;
// Fresh tags tried for a name when another server gives the same one at the same time.
constexpr int TAG_ATTEMPTS = 4;

LobbyFields standing_fields(const PlayerRecord& player) {
  const PlayerStanding& s = player.standing;
  return {{"rank", rank_label_for(s.sp)}, {"sp", std::to_string(s.sp)}, {"elo", std::to_string(s.elo)},
          {"wins", std::to_string(s.wins)}, {"losses", std::to_string(s.losses)}};
}

// Relies on the name holding no "|", which on_register ensures through listed_text; a stray one
// would shift every later column.
std::string board_columns(const PlayerRecord& player) {
  const PlayerStanding& s = player.standing;
  return player.name + "|" + player.tag + "|" + rank_label_for(s.sp) + "|" + std::to_string(s.sp) + "|" +
         std::to_string(s.elo) + "|" + std::to_string(s.wins) + "|" + std::to_string(s.losses);
}

}  // namespace

// The first REGISTER with a uuid binds it to the token sent, of which only the hash is kept; later
// ones must bring the same token. Repeating it with an unchanged name writes nothing and just
// returns the tag and standing.
void LobbyServiceState::on_register(Request& request) {
  const std::string uuid = get_field(request.message, "uuid");
  const std::string token = get_field(request.message, "token");
  if (!is_hex_of_length(uuid, 32) || !is_hex_of_length(token, 64)) {
    refuse(request, "The player identity is not valid.");
    return;
  }
  std::string name = listed_text(get_field(request.message, "name"), NAME_LIMIT);
  if (name.empty()) name = "Player";
  PlayerRecord record;
  if (const PlayerRecord* known = store_.find(uuid)) {
    if (!token_matches(*known, token)) {
      refuse(request, "The identity token does not match this player.");
      return;
    }
    // Worked on as a copy, so a refused rename leaves the stored record as it was.
    record = *known;
  } else {
    if (store_.player_count() >= PLAYERS_KEPT) {
      refuse(request, "The server cannot take more players.");
      return;
    }
    record.uuid = uuid;
    record.token_hash = token_hash(token);
  }
  if ((record.name != name || record.tag.empty()) && !keep_under_name(record, name)) {
    refuse(request, "The server could not register this name now; the lobby will try again.");
    return;
  }
  LobbyFields fields = {{"tag", record.tag}};
  for (auto& field : standing_fields(record)) fields.push_back(std::move(field));
  fields.emplace_back("season", options_.season);
  reply(request, "REGISTERED", std::move(fields));
}

// Stores the record under the name with a tag no other holder of that name has. False means the
// name has no free tag left or each attempt was beaten by another server.
bool LobbyServiceState::keep_under_name(PlayerRecord& record, const std::string& name) {
  // A renamed player keeps the old tag when it is free under the new name: Ann 0042 becomes Bea
  // 0042 unless there is one already.
  const bool keeps_tag = !record.tag.empty() && !store_.tag_taken(name, record.tag);
  record.name = name;
  for (int attempt = 0; attempt < TAG_ATTEMPTS; ++attempt) {
    // After a failed put even a kept tag is replaced, since another server has just taken it.
    if (attempt > 0 || !keeps_tag) record.tag = new_tag(name);
    // Every tag of the name is held.
    if (record.tag.empty()) return false;
    if (store_.put(record)) {
      store_.save();
      return true;
    }
  }
  return false;
}

void LobbyServiceState::on_leaderboard(Request& request) {
  const PlayerRecord* me = owner_of_request(request);
  if (me == nullptr) return;
  LobbyFields fields = {{"season", options_.season}, {"players", std::to_string(store_.ranked_count())}};
  const auto top = store_.top_ranked(BOARD_ROWS);
  for (std::size_t i = 0; i < top.size(); ++i) fields.emplace_back("r" + std::to_string(i), board_columns(*top[i]));
  const std::size_t my_position = store_.ranked_position(*me);
  // The player's own row has its position in front, so it has one column more than r0 to r9, whose
  // position is their key.
  fields.emplace_back("me", std::to_string(my_position) + "|" + board_columns(*me));
  reply(request, "BOARD", std::move(fields));
}

}  // namespace talvok
