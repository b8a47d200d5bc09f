/*
 * Holds the players in memory by uuid, with two indexes beside them: the names and tags in use,
 * and the ranked order. Every change to a record goes through replace, which keeps the three in
 * step. Opening reads the state file into them, and changes reach the disk only when save is
 * called.
 */
#include "talvok/lobby_server/lobby_store.h"

#include <fstream>
#include <sstream>

#include "kelprun/atomic_file.h"

namespace talvok {

std::optional<LobbyStore> LobbyStore::open(const std::filesystem::path& state_file) {
  LobbyStore store;
  store.state_file_ = state_file;
  std::error_code error;
  // A file that does not exist yet is a fresh start, with its path kept for saving; only a failed
  // check gives nothing.
  if (!std::filesystem::exists(state_file, error)) return error ? std::nullopt : std::optional(std::move(store));
  std::ifstream in(state_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  auto players = read_state_file_text(text.str());
  if (!players) return std::nullopt;
  // Goes through replace so that both indexes are filled too.
  for (const auto& [uuid, record] : *players) store.replace(record);
  return store;
}

const PlayerRecord* LobbyStore::find(const std::string& uuid) const {
  const auto found = players_.find(uuid);
  return found == players_.end() ? nullptr : &found->second;
}

bool LobbyStore::tag_taken(const std::string& name, const std::string& tag) const {
  return name_tags_.contains({name, tag});
}

// Refuses a uuid already bound to another token hash, and a name and tag that another player
// holds.
bool LobbyStore::put(const PlayerRecord& record) {
  const auto old = players_.find(record.uuid);
  if (old != players_.end() && old->second.token_hash != record.token_hash) return false;
  // The player's own name and tag count as taken, so keeping them has to be let through.
  const bool holds_it = old != players_.end() && old->second.name == record.name && old->second.tag == record.tag;
  if (!holds_it && tag_taken(record.name, record.tag)) return false;
  replace(record);
  return true;
}

void LobbyStore::replace(const PlayerRecord& record) {
  // The old index entries are found from the old record's values, so they go before it is
  // overwritten.
  if (const auto old = players_.find(record.uuid); old != players_.end()) unindex(old->second);
  players_[record.uuid] = record;
  index(record);
}

void LobbyStore::set_standing(const std::string& uuid, const PlayerStanding& standing) {
  const auto found = players_.find(uuid);
  if (found == players_.end()) return;
  // Works on a copy: changed in place, the stored record would no longer lead replace to its old
  // rank key.
  PlayerRecord record = found->second;
  record.standing = standing;
  replace(record);
}

std::optional<CountedStandings> LobbyStore::count_result(const std::string& winner, const std::string& loser,
                                                         const ResultRule& rule) {
  const PlayerRecord* won = find(winner);
  const PlayerRecord* lost = find(loser);
  // Equal pointers mean one player named as both winner and loser.
  if (won == nullptr || lost == nullptr || won == lost) return std::nullopt;
  CountedStandings counted;
  counted.before = {won->standing, lost->standing};
  counted.after = rule(counted.before);
  set_standing(winner, counted.after.winner);
  set_standing(loser, counted.after.loser);
  return counted;
}

// SP and then rating are negated so that the best sorts first, widened so that negating cannot
// overflow; the uuid separates equals.
LobbyStore::RankKey LobbyStore::rank_key(const PlayerRecord& record) {
  return {-static_cast<long long>(record.standing.sp), -static_cast<long long>(record.standing.elo), record.uuid};
}

std::vector<const PlayerRecord*> LobbyStore::top_ranked(std::size_t count) const {
  std::vector<const PlayerRecord*> top;
  for (auto key = ranked_.begin(); key != ranked_.end() && top.size() < count; ++key) {
    top.push_back(&players_.at(std::get<2>(*key)));
  }
  return top;
}

// Counts the keys sorted before the player's and adds one, so two better players give position 3;
// 0 means unranked.
std::size_t LobbyStore::ranked_position(const PlayerRecord& player) const {
  if (!player.ranked()) return 0;
  return ranked_.order_of_key(rank_key(player)) + 1;
}

bool LobbyStore::save() const {
  if (state_file_.empty()) return true;
  // The file holds the players' token hashes: readable by the server's user only.
  return kelprun::write_private_file_atomically(state_file_, state_file_text(players_));
}

void LobbyStore::index(const PlayerRecord& record) {
  name_tags_.emplace(record.name, record.tag);
  if (record.ranked()) ranked_.insert(rank_key(record));
}

// An unranked record has no rank key here, and erasing an absent one does nothing.
void LobbyStore::unindex(const PlayerRecord& record) {
  name_tags_.erase({record.name, record.tag});
  ranked_.erase(rank_key(record));
}

}  // namespace talvok
