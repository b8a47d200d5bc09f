// RANKED_QUEUE, RANKED_UNQUEUE and RANKED_REPORT: the queue, its pairing and counted results.
#include <algorithm>
#include <cstdlib>

#include "service/service_state.h"
#include "service/standing.h"
#include "talvok/lobby_server/rank_table.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// Two players are paired when their ratings differ by at most this, widening with the longer
// wait of the two.
constexpr int PAIR_WINDOW_START = 100;
constexpr int PAIR_WINDOW_PER_SECOND = 20;

// Whole seconds count: a wait of 5500 ms gives 100 + 5 * 20 = 200. The cap of 100000 seconds keeps
// the result at 2000100 at most, well inside an int.
int pair_window(kelprun::u64 waited_ms) {
  return PAIR_WINDOW_START + static_cast<int>(std::min<kelprun::u64>(waited_ms / 1000, 100'000)) * PAIR_WINDOW_PER_SECOND;
}

}  // namespace

// A player who already has a fresh match gets its stored MATCHED again instead of being queued, so
// a lost MATCHED is recovered by repeating the request.
void LobbyServiceState::on_ranked_queue(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  if (const std::optional<RankedMatch> match = ranked_.fresh_match_of(player->uuid, request.now_ms)) {
    reply(request, "MATCHED", player->uuid == match->host_uuid ? match->host_matched : match->guest_matched);
    return;
  }
  QueuedPlayer self{player->uuid, request.from, clean_text(get_field(request.message, "lan"), 96),
                    player->standing.elo, options_.server_id};
  // Queued before the list is read, because pair_from_queue looks for the player in that list and
  // gives up if it is absent.
  ranked_.queue(self, request.now_ms);
  const std::vector<QueuedPlayer> waiting = ranked_.waiting(request.now_ms);
  reply(request, "QUEUED", {{"waiting", std::to_string(waiting.size())}});
  pair_from_queue(request, waiting, player->uuid);
}

// Pairs the player with the waiting one closest in rating, if any is within the window; on equal
// gaps the earlier in the list is kept. Both self and best point into the caller's own list, so
// they stay valid once take_pair has removed the two from the queue.
void LobbyServiceState::pair_from_queue(Request& request, const std::vector<QueuedPlayer>& waiting,
                                        const std::string& uuid) {
  const auto self = std::find_if(waiting.begin(), waiting.end(), [&](const QueuedPlayer& q) { return q.uuid == uuid; });
  if (self == waiting.end()) return;
  const QueuedPlayer* best = nullptr;
  int best_gap = 0;
  for (const QueuedPlayer& other : waiting) {
    if (other.uuid == uuid) continue;
    const int gap = std::abs(other.elo - self->elo);
    // The longer wait decides for both: a gap of 250 is refused at 7 seconds (window 240) and
    // accepted at 8 (window 260), even if the other player has only just arrived.
    if (gap > pair_window(std::max(other.waited_ms, self->waited_ms))) continue;
    if (best == nullptr || gap < best_gap) {
      best = &other;
      best_gap = gap;
    }
  }
  // Another server may have paired either of the two meanwhile: then no match is made here.
  if (best == nullptr || !ranked_.take_pair(self->uuid, best->uuid)) return;
  const QueuedPlayer& partner = *best;
  // The longer waiter hosts; on equal waits it is the partner.
  const bool partner_hosts = partner.waited_ms >= self->waited_ms;
  const QueuedPlayer& host = partner_hosts ? partner : *self;
  const QueuedPlayer& guest = partner_hosts ? *self : partner;
  RankedMatch match;
  match.id = new_match_id();
  match.host_uuid = host.uuid;
  match.guest_uuid = guest.uuid;
  // Describes the peer to one side. It reads match.id by reference, so the id must be set before
  // the first call. A peer without a record gets an empty tag and name.
  auto fields_for = [&](const QueuedPlayer& peer, bool hosts) {
    const PlayerRecord* peer_record = store_.find(peer.uuid);
    return LobbyFields{{"match", match.id},
                       {"peer_tag", peer_record != nullptr ? peer_record->tag : ""},
                       {"peer_name", peer_record != nullptr ? peer_record->name : ""},
                       {"peer_lan", peer.lan},
                       {"peer_pub", endpoint_text(peer.pub)},
                       {"role", hosts ? "host" : "join"}};
  };
  // Each text describes the opposite player: the host is told about the guest and the other way
  // round.
  match.host_matched = fields_for(guest, true);
  match.guest_matched = fields_for(host, false);
  // Stored with both texts before anything is sent, so that a repeated RANKED_QUEUE can be
  // answered from it.
  ranked_.put_match(match, request.now_ms);
  // The partner hears of its match from its own server, the one its router lets through.
  send_to(request, partner, "MATCHED", partner_hosts ? match.host_matched : match.guest_matched);
  reply(request, "MATCHED", partner_hosts ? match.guest_matched : match.host_matched);
}

void LobbyServiceState::on_ranked_unqueue(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  // Success is not answered; only a failed identity check produces a reply.
  ranked_.unqueue(player->uuid);
}

// A result counts once both players name the same winner. The first report gets REPORTED alone;
// the second, if it agrees, triggers the count and gets REPORTED and RANKED_RESULT. The first
// player gets its own RANKED_RESULT by reporting again, which the counted branch answers without
// counting twice.
void LobbyServiceState::on_ranked_report(Request& request) {
  const PlayerRecord* player = owner_of_request(request);
  if (player == nullptr) return;
  const std::string id = clean_text(get_field(request.message, "match"), 8);
  std::optional<RankedMatch> match = ranked_.match(id);
  if (!match) {
    refuse(request, "No ranked match has that id.");
    return;
  }
  if (player->uuid != match->host_uuid && player->uuid != match->guest_uuid) {
    refuse(request, "You did not play in that match.");
    return;
  }
  const std::string winner = get_field(request.message, "winner");
  // The winner is named by uuid and must be one of the two, since count_result takes whichever is
  // not the winner as the loser.
  if (winner != match->host_uuid && winner != match->guest_uuid) {
    refuse(request, "The winner did not play in that match.");
    return;
  }
  if (match->counted) {
    if (winner != match->winner) {
      refuse(request, "The match was already counted with the other winner.");
      return;
    }
  } else {
    match = ranked_.claim(id, player->uuid, winner);
    if (!match) return;
    if (!match->host_claim.empty() && !match->guest_claim.empty()) {
      if (match->host_claim != match->guest_claim) {
        refuse(request, "The two players reported different winners.");
        return;
      }
      // Of two servers that see both reports at once, one counts the result.
      if (ranked_.begin_count(id, winner)) count_result(*match, winner);
      // The copy from claim predates the count, so it is read again to pick up the counted mark
      // and both results, whichever server wrote them.
      match = ranked_.match(id);
      if (!match) return;
    }
  }
  reply(request, "REPORTED", {{"match", match->id}});
  const std::optional<PlayerResult>& result = player->uuid == match->host_uuid ? match->host_result : match->guest_result;
  // A counted match may still lack its results, for instance while another server is between
  // begin_count and set_results; the player then gets REPORTED only and can ask again.
  if (match->counted && result) reply(request, "RANKED_RESULT", result_fields(match->id, *result));
}

void LobbyServiceState::count_result(const RankedMatch& match, const std::string& winner) {
  const std::string& loser = winner == match.host_uuid ? match.guest_uuid : match.host_uuid;
  // Counted from the standings as they are kept, so that a result another server counts
  // meanwhile is added to, not overwritten.
  const std::optional<CountedStandings> counted = store_.count_result(winner, loser, standing_after_match);
  // No standings were changed, so no results are set and the reports are answered with REPORTED
  // alone.
  if (!counted) return;
  // The change shown to a player is taken from the standings before and after: an sp going from 40
  // to 65 gives a delta of 25.
  const auto result_of = [](const PlayerStanding& before, const PlayerStanding& after) {
    return PlayerResult{after.sp - before.sp, after.elo - before.elo, after};
  };
  const PlayerResult won = result_of(counted->before.winner, counted->after.winner);
  const PlayerResult lost = result_of(counted->before.loser, counted->after.loser);
  store_.save();
  const bool host_won = winner == match.host_uuid;
  // Results go in by role, host first: when the guest won, the host gets lost and the guest gets
  // won.
  ranked_.set_results(match.id, host_won ? won : lost, host_won ? lost : won);
}

LobbyFields LobbyServiceState::result_fields(const std::string& match_id, const PlayerResult& result) const {
  return {{"match", match_id},
          {"dsp", std::to_string(result.delta_sp)},
          {"delo", std::to_string(result.delta_elo)},
          {"sp", std::to_string(result.after.sp)},
          {"elo", std::to_string(result.after.elo)},
          {"wins", std::to_string(result.after.wins)},
          {"losses", std::to_string(result.after.losses)},
          {"rank", rank_label_for(result.after.sp)}};
}

// Rooms and ranked play always exist, if only as this server's own, while the live list is
// optional.
void LobbyServiceState::expire(kelprun::u64 now_ms) {
  rooms_.expire(now_ms);
  ranked_.expire(now_ms);
  if (options_.live != nullptr) options_.live->expire();
}

}  // namespace talvok
