/*
 * Keeps the ranked queue and the matches made from it in memory. Players wait in order of arrival
 * until take_pair removes two, and a match is then put, claimed by its players, marked as counted
 * once and given its results. Callers pass in the time, and entries past their keeping time go
 * when expire is called.
 */
#include <algorithm>

#include "talvok/lobby_server/ranked_store.h"

namespace talvok {

// Asking again refreshes the player's details and last sight, but keeps the place in the queue and
// the start of the wait.
void MemoryRankedStore::queue(const QueuedPlayer& player, kelprun::u64 now_ms) {
  auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.player.uuid == player.uuid; });
  if (queued == queue_.end()) {
    queue_.push_back(Queued{player, now_ms, now_ms});
    return;
  }
  queued->player = player;
  queued->last_seen_ms = now_ms;
}

void MemoryRankedStore::unqueue(const std::string& uuid) {
  std::erase_if(queue_, [&](const Queued& q) { return q.player.uuid == uuid; });
}

std::vector<QueuedPlayer> MemoryRankedStore::waiting(kelprun::u64 now_ms) const {
  std::vector<QueuedPlayer> players;
  for (const Queued& q : queue_) {
    // Silent players are passed over here even if expire has not removed them yet.
    if (q.last_seen_ms + QUEUE_KEPT_MS < now_ms) continue;
    players.push_back(q.player);
    players.back().waited_ms = now_ms - q.since_ms;
  }
  return players;
}

// Takes both or neither: when either has already left, the queue stays as it was.
bool MemoryRankedStore::take_pair(const std::string& first, const std::string& second) {
  const auto queued = [&](const std::string& uuid) {
    return std::any_of(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.player.uuid == uuid; });
  };
  if (first == second || !queued(first) || !queued(second)) return false;
  std::erase_if(queue_, [&](const Queued& q) { return q.player.uuid == first || q.player.uuid == second; });
  return true;
}

void MemoryRankedStore::put_match(const RankedMatch& match, kelprun::u64 now_ms) {
  matches_[match.id] = Kept{match, now_ms};
  // Each player points to the newest match only; an older one can still be found by its id.
  latest_match_of_[match.host_uuid] = match.id;
  latest_match_of_[match.guest_uuid] = match.id;
}

std::optional<RankedMatch> MemoryRankedStore::match(const std::string& id) const {
  const auto found = matches_.find(id);
  return found == matches_.end() ? std::nullopt : std::optional(found->second.match);
}

// Finds the match again for a player who asks once more shortly after being paired, but only until
// either side has claimed a result.
std::optional<RankedMatch> MemoryRankedStore::fresh_match_of(const std::string& uuid, kelprun::u64 now_ms) const {
  const auto latest = latest_match_of_.find(uuid);
  if (latest == latest_match_of_.end()) return std::nullopt;
  const auto found = matches_.find(latest->second);
  if (found == matches_.end() || found->second.made_ms + MATCHED_AGAIN_MS < now_ms) return std::nullopt;
  const RankedMatch& match = found->second.match;
  if (!match.host_claim.empty() || !match.guest_claim.empty()) return std::nullopt;
  return match;
}

std::optional<RankedMatch> MemoryRankedStore::claim(const std::string& id, const std::string& reporter,
                                                    const std::string& winner) {
  const auto found = matches_.find(id);
  if (found == matches_.end()) return std::nullopt;
  // Any reporter but the host fills the guest's claim, so the reporter is expected to be one of
  // the two. A later claim replaces that side's earlier one.
  RankedMatch& match = found->second.match;
  (reporter == match.host_uuid ? match.host_claim : match.guest_claim) = winner;
  return match;
}

// True only for the first call on a match, which is what lets a result be counted once however
// often it is reported.
bool MemoryRankedStore::begin_count(const std::string& id, const std::string& winner) {
  const auto found = matches_.find(id);
  if (found == matches_.end() || found->second.match.counted) return false;
  found->second.match.counted = true;
  found->second.match.winner = winner;
  return true;
}

void MemoryRankedStore::set_results(const std::string& id, const PlayerResult& host, const PlayerResult& guest) {
  const auto found = matches_.find(id);
  if (found == matches_.end()) return;
  found->second.match.host_result = host;
  found->second.match.guest_result = guest;
}

void MemoryRankedStore::expire(kelprun::u64 now_ms) {
  std::erase_if(queue_, [&](const Queued& q) { return q.last_seen_ms + QUEUE_KEPT_MS < now_ms; });
  std::erase_if(matches_, [&](const auto& entry) {
    return entry.second.made_ms + (entry.second.match.counted ? COUNTED_MATCH_KEPT_MS : OPEN_MATCH_KEPT_MS) < now_ms;
  });
  // Comes after the matches are erased, so that no player is left pointing to one just removed.
  std::erase_if(latest_match_of_, [&](const auto& entry) { return !matches_.contains(entry.second); });
}

}  // namespace talvok
