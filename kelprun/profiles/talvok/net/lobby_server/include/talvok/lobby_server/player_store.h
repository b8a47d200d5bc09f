#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The two players of a counted result.
struct StandingPair {
  PlayerStanding winner;
  PlayerStanding loser;
};

// A counted result's standings before it and after it.
struct CountedStandings {
  StandingPair before;
  StandingPair after;
};

// How a result changes the two standings it is counted from.
using ResultRule = std::function<StandingPair(const StandingPair& before)>;

// Where the server keeps its players: in memory with a state file (LobbyStore), or in a
// database several servers share. A record handed out stays valid while the store lives; its
// contents are the store's as of the last call that read it.
class PlayerStore {
 public:
  virtual ~PlayerStore() = default;

  virtual const PlayerRecord* find(const std::string& uuid) const = 0;
  virtual std::size_t player_count() const = 0;
  virtual bool tag_taken(const std::string& name, const std::string& tag) const = 0;

  // A new player, or a changed one: the whole record replaces the uuid's one. A uuid's
  // binding (its token hash) never changes once kept. False, and nothing stored, when another
  // player holds the name with that tag or another token is bound to the uuid.
  virtual bool put(const PlayerRecord& record) = 0;
  virtual void set_standing(const std::string& uuid, const PlayerStanding& standing) = 0;
  // Counts a result: the rule is given both standings as they stand while no other server can
  // change them, and both new standings are kept together. Nothing, and nothing changed, when
  // either player is unknown or the change could not be kept.
  virtual std::optional<CountedStandings> count_result(const std::string& winner, const std::string& loser,
                                                       const ResultRule& rule) = 0;

  // Ranked players (at least one counted match) are ordered best first: SP, then rating,
  // then uuid.
  virtual std::vector<const PlayerRecord*> top_ranked(std::size_t count) const = 0;
  virtual std::size_t ranked_count() const = 0;
  // From 1; 0 for a player not ranked.
  virtual std::size_t ranked_position(const PlayerRecord& player) const = 0;

  // Makes every change lasting now; false when that failed.
  virtual bool save() const = 0;
};

}  // namespace talvok
