// RANKED_QUEUE, RANKED_UNQUEUE and RANKED_REPORT: the queue, its pairing and counted results.
#include <algorithm>
#include <cstdlib>

#include "service/service_state.h"
#include "service/standing.h"
#include "talvok/lobby_server/rank_table.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// A queued player that stops repeating RANKED_QUEUE for this long leaves the queue.
constexpr kelprun::u64 QUEUE_KEPT_MS = 10'000;
// Two players are paired when their ratings differ by at most this, widening with the longer
// wait of the two.
constexpr int PAIR_WINDOW_START = 100;
constexpr int PAIR_WINDOW_PER_SECOND = 20;
// A match whose result has not counted is forgotten after an hour, a counted one after ten
// minutes (long past the clients' 30 s of repeated reports).
constexpr kelprun::u64 OPEN_MATCH_KEPT_MS = 3'600'000;
constexpr kelprun::u64 COUNTED_MATCH_KEPT_MS = 600'000;
// A player that queues again this soon after being paired is told its match again.
constexpr kelprun::u64 MATCHED_AGAIN_MS = 10'000;

int pair_window(kelprun::u64 waited_ms) {
  return PAIR_WINDOW_START + static_cast<int>(std::min<kelprun::u64>(waited_ms / 1000, 100'000)) * PAIR_WINDOW_PER_SECOND;
}

}  // namespace

void LobbyServiceState::on_ranked_queue(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  if (const RankedMatch* match = fresh_match_of(player->uuid, request.now_ms)) {
    reply(request, "MATCHED", match->matched_fields.at(player->uuid));
    return;
  }
  auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const QueuedPlayer& q) { return q.uuid == player->uuid; });
  if (queued == queue_.end()) {
    queue_.push_back(QueuedPlayer{player->uuid, request.from, {}, request.now_ms, request.now_ms});
    queued = queue_.end() - 1;
  }
  queued->pub = request.from;
  queued->lan = clean_text(get_field(request.message, "lan"), 96);
  queued->last_seen_ms = request.now_ms;
  reply(request, "QUEUED", {{"waiting", std::to_string(queue_.size())}});
  const QueuedPlayer self = *queued;
  pair_from_queue(request, self);
}

void LobbyServiceState::pair_from_queue(Request& request, const QueuedPlayer& player) {
  const int my_elo = store_.find(player.uuid)->standing.elo;
  const QueuedPlayer* best = nullptr;
  int best_gap = 0;
  for (const QueuedPlayer& other : queue_) {
    if (other.uuid == player.uuid || other.last_seen_ms + QUEUE_KEPT_MS < request.now_ms) continue;
    const PlayerRecord* record = store_.find(other.uuid);
    const int gap = std::abs(record->standing.elo - my_elo);
    const kelprun::u64 waited = request.now_ms - std::min(other.since_ms, player.since_ms);
    if (gap > pair_window(waited)) continue;
    if (best == nullptr || gap < best_gap) {
      best = &other;
      best_gap = gap;
    }
  }
  if (best == nullptr) return;
  const QueuedPlayer partner = *best;
  const bool partner_hosts = partner.since_ms <= player.since_ms;
  RankedMatch match;
  match.id = new_match_id();
  match.host_uuid = partner_hosts ? partner.uuid : player.uuid;
  match.guest_uuid = partner_hosts ? player.uuid : partner.uuid;
  match.made_ms = request.now_ms;
  std::erase_if(queue_, [&](const QueuedPlayer& q) { return q.uuid == player.uuid || q.uuid == partner.uuid; });
  auto fields_for = [&](const QueuedPlayer& peer, bool hosts) {
    const PlayerRecord* peer_record = store_.find(peer.uuid);
    return LobbyFields{{"match", match.id},
                       {"peer_tag", peer_record->tag},
                       {"peer_name", peer_record->name},
                       {"peer_lan", peer.lan},
                       {"peer_pub", endpoint_text(peer.pub)},
                       {"role", hosts ? "host" : "join"}};
  };
  match.matched_fields[partner.uuid] = fields_for(player, partner_hosts);
  match.matched_fields[player.uuid] = fields_for(partner, !partner_hosts);
  send_to(request, partner.pub, "MATCHED", match.matched_fields[partner.uuid]);
  reply(request, "MATCHED", match.matched_fields[player.uuid]);
  latest_match_of_[player.uuid] = match.id;
  latest_match_of_[partner.uuid] = match.id;
  matches_.emplace(match.id, std::move(match));
}

const RankedMatch* LobbyServiceState::fresh_match_of(const std::string& uuid, kelprun::u64 now_ms) const {
  const auto latest = latest_match_of_.find(uuid);
  if (latest == latest_match_of_.end()) return nullptr;
  const auto match = matches_.find(latest->second);
  if (match == matches_.end() || match->second.made_ms + MATCHED_AGAIN_MS < now_ms) return nullptr;
  return match->second.claimed_winner.empty() ? &match->second : nullptr;
}

void LobbyServiceState::on_ranked_unqueue(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  std::erase_if(queue_, [&](const QueuedPlayer& q) { return q.uuid == player->uuid; });
}

void LobbyServiceState::on_ranked_report(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  const auto found = matches_.find(clean_text(get_field(request.message, "match"), 8));
  if (found == matches_.end()) {
    refuse(request, "No ranked match has that id.");
    return;
  }
  RankedMatch& match = found->second;
  if (player->uuid != match.host_uuid && player->uuid != match.guest_uuid) {
    refuse(request, "You did not play in that match.");
    return;
  }
  const std::string winner = get_field(request.message, "winner");
  if (winner != match.host_uuid && winner != match.guest_uuid) {
    refuse(request, "The winner did not play in that match.");
    return;
  }
  if (match.counted) {
    if (winner != match.winner) {
      refuse(request, "The match was already counted with the other winner.");
      return;
    }
  } else {
    match.claimed_winner[player->uuid] = winner;
    if (match.claimed_winner.size() == 2) {
      if (match.claimed_winner[match.host_uuid] != match.claimed_winner[match.guest_uuid]) {
        refuse(request, "The two players reported different winners.");
        return;
      }
      match.winner = winner;
      count_result(match);
    }
  }
  reply(request, "REPORTED", {{"match", match.id}});
  if (match.counted) reply(request, "RANKED_RESULT", result_fields(match, player->uuid));
}

void LobbyServiceState::count_result(RankedMatch& match) {
  const std::string& loser = match.winner == match.host_uuid ? match.guest_uuid : match.host_uuid;
  const PlayerStanding before_winner = store_.find(match.winner)->standing;
  const PlayerStanding before_loser = store_.find(loser)->standing;
  const StandingChange change = standing_after_match(before_winner, before_loser);
  match.results[match.winner] = {change.winner.sp - before_winner.sp, change.winner.elo - before_winner.elo, change.winner};
  match.results[loser] = {change.loser.sp - before_loser.sp, change.loser.elo - before_loser.elo, change.loser};
  store_.set_standing(match.winner, change.winner);
  store_.set_standing(loser, change.loser);
  store_.save();
  match.counted = true;
}

LobbyFields LobbyServiceState::result_fields(const RankedMatch& match, const std::string& uuid) const {
  const PlayerResult& result = match.results.at(uuid);
  return {{"match", match.id},
          {"dsp", std::to_string(result.delta_sp)},
          {"delo", std::to_string(result.delta_elo)},
          {"sp", std::to_string(result.after.sp)},
          {"elo", std::to_string(result.after.elo)},
          {"wins", std::to_string(result.after.wins)},
          {"losses", std::to_string(result.after.losses)},
          {"rank", rank_label_for(result.after.sp)}};
}

void LobbyServiceState::expire(kelprun::u64 now_ms) {
  rooms_.expire(now_ms);
  std::erase_if(queue_, [&](const QueuedPlayer& q) { return q.last_seen_ms + QUEUE_KEPT_MS < now_ms; });
  std::erase_if(matches_, [&](const auto& entry) {
    const RankedMatch& match = entry.second;
    return match.made_ms + (match.counted ? COUNTED_MATCH_KEPT_MS : OPEN_MATCH_KEPT_MS) < now_ms;
  });
  std::erase_if(latest_match_of_, [&](const auto& entry) { return !matches_.contains(entry.second); });
}

}  // namespace talvok
