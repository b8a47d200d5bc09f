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

namespace talvok {

struct PlayerStanding {
  int sp = 0;
  int elo = 1500;
  int wins = 0;
  int losses = 0;
  bool operator==(const PlayerStanding&) const = default;
};

// One player as the server keeps it. The identity token itself is never kept: only its
// SHA-256, bound by the uuid's first REGISTER.
struct PlayerRecord {
  std::string uuid;
  std::string token_hash;
  std::string name;
  std::string tag;
  PlayerStanding standing;
  bool ranked() const { return standing.wins + standing.losses > 0; }
};

// The server's players, in memory; with a state file, the file is rewritten whole (atomically,
// mode 0600) on every change of a binding, a tag or a standing.
class LobbyStore {
 public:
  LobbyStore() = default;
  // Reads the state file when it exists; nothing when it exists but cannot be read whole
  // (a server must not start over a file it would then overwrite).
  static std::optional<LobbyStore> open(const std::filesystem::path& state_file);

  const PlayerRecord* find(const std::string& uuid) const;
  std::size_t player_count() const { return players_.size(); }
  bool tag_taken(const std::string& name, const std::string& tag) const;

  // A new player, or a changed one: the whole record replaces the uuid's one.
  void put(const PlayerRecord& record);
  void set_standing(const std::string& uuid, const PlayerStanding& standing);

  // Ranked players (at least one counted match) are ordered best first: SP, then rating,
  // then uuid.
  std::vector<const PlayerRecord*> top_ranked(std::size_t count) const;
  std::size_t ranked_count() const { return ranked_.size(); }
  // From 1; 0 for a player not ranked.
  std::size_t ranked_position(const PlayerRecord& player) const;

  // Rewrites the state file now; false when it could not be written.
  bool save() const;

 private:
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
