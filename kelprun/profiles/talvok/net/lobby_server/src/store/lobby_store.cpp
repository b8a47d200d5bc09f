#include "talvok/lobby_server/lobby_store.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kelprun/atomic_file.h"

namespace talvok {

std::optional<LobbyStore> LobbyStore::open(const std::filesystem::path& state_file) {
  LobbyStore store;
  store.state_file_ = state_file;
  std::error_code error;
  if (!std::filesystem::exists(state_file, error)) return error ? std::nullopt : std::optional(std::move(store));
  std::ifstream in(state_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  auto players = read_state_file_text(text.str());
  if (!players) return std::nullopt;
  for (const auto& [uuid, record] : *players) store.put(record);
  return store;
}

const PlayerRecord* LobbyStore::find(const std::string& uuid) const {
  const auto found = players_.find(uuid);
  return found == players_.end() ? nullptr : &found->second;
}

bool LobbyStore::tag_taken(const std::string& name, const std::string& tag) const {
  return name_tags_.contains({name, tag});
}

void LobbyStore::put(const PlayerRecord& record) {
  if (const auto old = players_.find(record.uuid); old != players_.end()) unindex(old->second);
  players_[record.uuid] = record;
  index(record);
}

void LobbyStore::set_standing(const std::string& uuid, const PlayerStanding& standing) {
  const auto found = players_.find(uuid);
  if (found != players_.end()) found->second.standing = standing;
}

std::vector<const PlayerRecord*> LobbyStore::ranked_players() const {
  std::vector<const PlayerRecord*> ranked;
  for (const auto& [uuid, record] : players_) {
    if (record.ranked()) ranked.push_back(&record);
  }
  std::sort(ranked.begin(), ranked.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
    if (a->standing.sp != b->standing.sp) return a->standing.sp > b->standing.sp;
    if (a->standing.elo != b->standing.elo) return a->standing.elo > b->standing.elo;
    return a->uuid < b->uuid;
  });
  return ranked;
}

bool LobbyStore::save() const {
  if (state_file_.empty()) return true;
  // The file holds the players' token hashes: readable by the server's user only.
  return kelprun::write_private_file_atomically(state_file_, state_file_text(players_));
}

void LobbyStore::index(const PlayerRecord& record) { name_tags_.emplace(record.name, record.tag); }
void LobbyStore::unindex(const PlayerRecord& record) { name_tags_.erase({record.name, record.tag}); }

}  // namespace talvok
