#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_server/player_store.h"
#include "talvok/lobby_server/udp_endpoint.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// A queued player stops being queued this long after its last RANKED_QUEUE, and a player that
// queues again this soon after being paired is told its match again.
inline constexpr kelprun::u64 QUEUE_KEPT_MS = 10'000;
inline constexpr kelprun::u64 MATCHED_AGAIN_MS = 10'000;
// A match whose result has not counted is forgotten after an hour, a counted one after ten
// minutes (long past the clients' 30 s of repeated reports).
inline constexpr kelprun::u64 OPEN_MATCH_KEPT_MS = 3'600'000;
inline constexpr kelprun::u64 COUNTED_MATCH_KEPT_MS = 600'000;

struct QueuedPlayer {
  std::string uuid;
  UdpEndpoint pub;
  std::string lan;
  int elo = 1500;
  // The server the player talks through; empty for this server.
  std::string server;
  // Since its first RANKED_QUEUE, as the store tells it.
  kelprun::u64 waited_ms = 0;
};

// What a counted result gave one player, kept so that a repeated report gets the same numbers.
struct PlayerResult {
  int delta_sp = 0;
  int delta_elo = 0;
  PlayerStanding after;
};

struct RankedMatch {
  std::string id;
  std::string host_uuid;
  std::string guest_uuid;
  // The winner each side reported, empty until it reports.
  std::string host_claim;
  std::string guest_claim;
  bool counted = false;
  std::string winner;
  std::optional<PlayerResult> host_result;
  std::optional<PlayerResult> guest_result;
  // The MATCHED each side was sent, again for a player that queues once more because its copy
  // was lost.
  LobbyFields host_matched;
  LobbyFields guest_matched;
};

// Where the server keeps the ranked queue and the matches: in memory (MemoryRankedStore), or
// in a database several servers share, where every step that two servers could take at once
// is taken by one of them only.
class RankedStore {
 public:
  virtual ~RankedStore() = default;
  // Queues the player, or keeps it queued (its wait counts from its first RANKED_QUEUE).
  virtual void queue(const QueuedPlayer& player, kelprun::u64 now_ms) = 0;
  virtual void unqueue(const std::string& uuid) = 0;
  // The players still queued, with their waits.
  virtual std::vector<QueuedPlayer> waiting(kelprun::u64 now_ms) const = 0;
  // Takes both out of the queue; false, and nothing taken, when either is no longer in it.
  virtual bool take_pair(const std::string& first, const std::string& second) = 0;
  virtual void put_match(const RankedMatch& match, kelprun::u64 now_ms) = 0;
  virtual std::optional<RankedMatch> match(const std::string& id) const = 0;
  // The player's match while it is fresh and neither side has reported.
  virtual std::optional<RankedMatch> fresh_match_of(const std::string& uuid, kelprun::u64 now_ms) const = 0;
  // Keeps the reporter's winner; the match as it then stands.
  virtual std::optional<RankedMatch> claim(const std::string& id, const std::string& reporter,
                                           const std::string& winner) = 0;
  // Marks the match counted with its winner; false when it already was.
  virtual bool begin_count(const std::string& id, const std::string& winner) = 0;
  virtual void set_results(const std::string& id, const PlayerResult& host, const PlayerResult& guest) = 0;
  virtual void expire(kelprun::u64 now_ms) = 0;
};

class MemoryRankedStore final : public RankedStore {
 public:
  void queue(const QueuedPlayer& player, kelprun::u64 now_ms) override;
  void unqueue(const std::string& uuid) override;
  std::vector<QueuedPlayer> waiting(kelprun::u64 now_ms) const override;
  bool take_pair(const std::string& first, const std::string& second) override;
  void put_match(const RankedMatch& match, kelprun::u64 now_ms) override;
  std::optional<RankedMatch> match(const std::string& id) const override;
  std::optional<RankedMatch> fresh_match_of(const std::string& uuid, kelprun::u64 now_ms) const override;
  std::optional<RankedMatch> claim(const std::string& id, const std::string& reporter,
                                   const std::string& winner) override;
  bool begin_count(const std::string& id, const std::string& winner) override;
  void set_results(const std::string& id, const PlayerResult& host, const PlayerResult& guest) override;
  void expire(kelprun::u64 now_ms) override;

 private:
  struct Queued {
    QueuedPlayer player;
    kelprun::u64 since_ms = 0;
    kelprun::u64 last_seen_ms = 0;
  };
  struct Kept {
    RankedMatch match;
    kelprun::u64 made_ms = 0;
  };
  std::vector<Queued> queue_;
  std::map<std::string, Kept> matches_;
  std::map<std::string, std::string> latest_match_of_;  // uuid -> match id
};

}  // namespace talvok
