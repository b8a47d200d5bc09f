// The replay module's and the lobby's calls at a relayed match's milestones.
#include <algorithm>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

void SpectateState::reset_relay() {
  relay_ = RelayState{};
}

// Callers hold lock_. The whole description goes out each time, so an announcement that is lost is
// made good by the next one.
void SpectateState::send_match_live() {
  const LiveMatchInfo& info = relay_.info;
  send_server_message("MATCH_LIVE", {{"id", relay_.match_id},
                                     {"mode", info.ranked ? "RANKED" : "CASUAL"},
                                     {"name1", info.names[0]},
                                     {"rank1", info.ranks[0]},
                                     {"char1", info.characters[0]},
                                     {"name2", info.names[1]},
                                     {"rank2", info.ranks[1]},
                                     {"char2", info.characters[1]},
                                     {"stage", std::to_string(info.stage)},
                                     {"set", info.set_score},
                                     {"fp", info.fingerprint}});
  // Restarts the interval relay_step measures, so an announcement sent from a call here also puts
  // off the next periodic one.
  relay_.live_sent_at = now();
}

void SpectateState::send_match_live_end() {
  // Sent three times because a datagram can be lost and relay_step forgets the match right
  // afterwards, leaving nothing to resend from.
  for (int n = 0; n < 3; ++n) send_server_message("MATCH_LIVE_END", {{"id", relay_.match_id}});
}

// Only queues the game and announces it; relay_step uploads the header and ticks later on the
// spectate thread.
void SpectateState::relay_game_begin(const std::string& match_id, const LiveMatchInfo& info, const std::string& header) {
  std::lock_guard held(lock_);
  if (!start_locked()) {
    log("[spectate] no lobby server: the match is not listed live");
    return;
  }
  // Another match id drops the old relay with its unsent games. The same id keeps the state, so
  // game numbers go on counting through a set.
  if (!relay_.relaying || relay_.match_id != match_id) {
    reset_relay();
    relay_.relaying = true;
    relay_.match_id = match_id;
    relay_.stream_id = stream_id_of(match_id);
  }
  // Another game can begin after the match was marked over, and this stops relay_step from ending
  // the relay.
  relay_.over = false;
  relay_.info = info;
  RelayGame game;
  game.number = ++relay_.games_begun;
  // The last chunk may be shorter: a header of two and a half chunk sizes gives three chunks. An
  // empty header gives none, and relay_step then goes straight to the ticks.
  for (std::size_t at = 0; at < header.size(); at += HEADER_CHUNK_BYTES) {
    game.header_chunks.push_back(header.substr(at, HEADER_CHUNK_BYTES));
  }
  while (relay_.games.size() > 1) relay_.games.erase(relay_.games.begin());
  // The loop above leaves at most one older game, so no more than two are held, even if the
  // dropped ones were not fully acknowledged.
  relay_.games.push_back(std::move(game));
  send_match_live();
  log("[spectate] live match " + match_id + ": game " + std::to_string(relay_.games_begun) + " begins (" +
      std::to_string(header.size()) + " bytes of header, " + std::to_string(relay_.watchers) + " watching)");
}

void SpectateState::relay_tick(kelprun::u32 index, const SpectateTick& tick) {
  std::lock_guard held(lock_);
  if (!relay_.relaying || relay_.games.empty()) return;
  RelayGame& game = relay_.games.back();
  // A tick's position in the vector is its number. With 3 ticks held only index 3 is taken; a
  // repeated 2 or an early 4 is dropped.
  if (game.over || index != game.ticks.size()) return;
  std::string encoded;
  encode_tick(encoded, tick);
  game.ticks.push_back(std::move(encoded));
}

void SpectateState::relay_game_over(kelprun::u32 final_ticks) {
  std::lock_guard held(lock_);
  if (!relay_.relaying || relay_.games.empty() || relay_.games.back().over) return;
  RelayGame& game = relay_.games.back();
  game.over = true;
  // The end cannot lie past the ticks held: 500 given with 480 held becomes 480, since the upload
  // has no more to send.
  game.final_ticks = std::min<kelprun::u32>(final_ticks, static_cast<kelprun::u32>(game.ticks.size()));
  log("[spectate] live match " + relay_.match_id + ": game " + std::to_string(game.number) + " over at tick " +
      std::to_string(game.final_ticks) + " (" + std::to_string(relay_.watchers) + " watching)");
}

void SpectateState::relay_set_score(const std::string& set) {
  std::lock_guard held(lock_);
  if (!relay_.relaying || set == relay_.info.set_score) return;
  relay_.info.set_score = set;
  if (socket_ >= 0) send_match_live();
}

// Only marks the time. relay_step ends the relay once the oldest game is complete or the wait runs
// out.
void SpectateState::spectate_relay_match_over() {
  std::lock_guard held(lock_);
  if (!relay_.relaying || relay_.over) return;
  relay_.over = true;
  relay_.over_at = now();
}

void SpectateState::relay_abort() {
  std::lock_guard held(lock_);
  if (!relay_.relaying) return;
  // The score field carries the news of the break: take_spectating looks for this same word under
  // "set".
  relay_.info.set_score = "ABORTED";
  relay_.over = true;
  relay_.aborted = true;
  relay_.over_at = now();
  if (socket_ >= 0) send_match_live();
  log("[spectate] live match " + relay_.match_id + ": broke off, spectators are told");
}

void SpectateState::spectate_shutdown() {
  std::lock_guard held(lock_);
  if (socket_ < 0) return;
  if (relay_.relaying) {
    send_match_live_end();
    reset_relay();
  }
  if (watch_.watching) {
    // The leave message reads the match id from watch_, so it must go out before the reset.
    send_leave_twice();
    reset_watch();
  }
}

void SpectateState::take_relay_ack(const SpectateHeader& header, std::string_view datagram) {
  RelayAck ack;
  if (!relay_.relaying || header.stream_id != relay_.stream_id || !read_relay_ack(datagram, ack)) return;
  relay_.watchers = ack.watchers;
  for (RelayGame& game : relay_.games) {
    if (game.number != header.game) continue;
    // Acknowledgements can arrive out of order, so counts only grow: after 40, a late 32 leaves
    // 40.
    game.chunks_acked = std::max(game.chunks_acked, ack.chunks);
    game.ticks_acked = std::max(game.ticks_acked, ack.ticks);
    if (ack.complete) game.complete = true;
  }
}

RelayState SpectateState::relay_copy() {
  std::lock_guard held(lock_);
  return relay_;
}

}  // namespace talvok
