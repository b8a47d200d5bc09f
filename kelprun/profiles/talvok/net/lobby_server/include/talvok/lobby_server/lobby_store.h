#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include "talvok/lobby_server/player_store.h"

namespace talvok {

// The server's players, in memory; with a state file, the file is rewritten whole (atomically,
// mode 0600) on every change of a binding, a tag or a standing.
class LobbyStore final : public PlayerStore {
 public:
  LobbyStore() = default;
  // Reads the state file when it exists; nothing when it exists but cannot be read whole
  // (a server must not start over a file it would then overwrite).
  static std::optional<LobbyStore> open(const std::filesystem::path& state_file);

  const PlayerRecord* find(const std::string& uuid) const override;
  std::size_t player_count() const override { return players_.size(); }
  bool tag_taken(const std::string& name, const std::string& tag) const override;

  bool put(const PlayerRecord& record) override;
  void set_standing(const std::string& uuid, const PlayerStanding& standing) override;
  std::optional<CountedStandings> count_result(const std::string& winner, const std::string& loser,
                                               const ResultRule& rule) override;
  std::vector<const PlayerRecord*> top_ranked(std::size_t count) const override;
  std::size_t ranked_count() const override { return ranked_.size(); }
  std::size_t ranked_position(const PlayerRecord& player) const override;
  // Rewrites the state file now; false when it could not be written.
  bool save() const override;

 private:
  // Keeps the record in place of the uuid's one, unchecked.
  void replace(const PlayerRecord& record);
  void index(const PlayerRecord& record);
  void unindex(const PlayerRecord& record);

  std::filesystem::path state_file_;
  std::map<std::string, PlayerRecord> players_;
  // Negated SP and rating first, so that the tree's order is the board's.
  using RankKey = std::tuple<long long, long long, std::string>;
  static RankKey rank_key(const PlayerRecord& record);
  using RankTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                    __gnu_pbds::tree_order_statistics_node_update>;

  std::set<std::pair<std::string, std::string>> name_tags_;
  RankTree ranked_;
};

// The state file's text, and its reading back; nothing for a text that is not a state file.
std::string state_file_text(const std::map<std::string, PlayerRecord>& players);
std::optional<std::map<std::string, PlayerRecord>> read_state_file_text(const std::string& text);

}  // namespace talvok
