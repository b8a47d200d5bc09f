// The relay's upload on every pass of the spectate thread: the announcement, each game's
// header first, then its ticks in batches, resent from what the server acknowledges.
#include <algorithm>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

constexpr kelprun::i64 ANNOUNCE_MS = 2000;
constexpr kelprun::i64 ABORTED_ANNOUNCE_MS = 500;
// Applies only to an aborted relay, which stays up this long even if its game is already complete,
// so the abort is announced several times.
constexpr kelprun::i64 UPLOAD_AFTER_ABORT_MS = 2500;
constexpr kelprun::i64 END_AFTER_OVER_MS = 4000;
constexpr kelprun::i64 RESEND_MS = 100;
constexpr std::size_t CHUNKS_PER_SEND = 4;

}  // namespace

// Runs with lock_ held, once per pass. Games go up strictly one at a time from the front of the
// list; a newer one waits until the older is complete and erased.
void SpectateState::relay_step() {
  if (!relay_.relaying) return;
  // A match that ended normally is no longer announced, while an aborted one is repeated at the
  // shorter interval.
  if ((!relay_.over && due(relay_.live_sent_at, ANNOUNCE_MS)) ||
      (relay_.aborted && due(relay_.live_sent_at, ABORTED_ANNOUNCE_MS))) {
    send_match_live();
  }
  while (relay_.games.size() > 1 && relay_.games.front().complete) relay_.games.erase(relay_.games.begin());
  if (relay_.over) {
    const kelprun::i64 since_over = now() - relay_.over_at;
    const bool still_uploading = relay_.aborted && since_over < UPLOAD_AFTER_ABORT_MS * 1'000'000;
    // After an abort nothing ends before 2500 ms. From then on a complete front game ends the
    // relay at once, and an incomplete one is given up after 4000 ms.
    if (!still_uploading && (relay_.games.empty() || relay_.games.front().complete ||
                             since_over > END_AFTER_OVER_MS * 1'000'000)) {
      send_match_live_end();
      log("[spectate] live match " + relay_.match_id + " ended (" + std::to_string(relay_.games_begun) +
          " games sent)");
      reset_relay();
      return;
    }
  }
  if (relay_.games.empty()) return;
  RelayGame& game = relay_.games.front();
  // Ticks are held back until every header chunk is acknowledged.
  if (game.chunks_acked < game.header_chunks.size()) {
    if (due(game.sent_at, RESEND_MS)) send_relay_header(game);
    return;
  }
  kelprun::u32 first = 0;
  if (relay_ticks_due(game, first)) send_relay_ticks(game, first);
}

void SpectateState::send_relay_header(RelayGame& game) {
  const std::size_t count = game.header_chunks.size();
  // Starts at the first unacknowledged chunk: with 4 of 10 acknowledged, chunks 4 to 7 go out, and
  // again after RESEND_MS if the count has not moved.
  const std::size_t end = std::min<std::size_t>(game.chunks_acked + CHUNKS_PER_SEND, count);
  const SpectateHeader to{SpectateKind::relay_chunk, relay_.stream_id, game.number};
  for (std::size_t i = game.chunks_acked; i < end; ++i) {
    send_server_bytes(chunk_datagram(SpectateKind::relay_chunk, to, static_cast<kelprun::u16>(i),
                                     static_cast<kelprun::u16>(count), game.header_chunks[i]));
  }
  game.sent_at = now();
}

// Whether a ticks datagram goes out now, and from which tick.
bool SpectateState::relay_ticks_due(RelayGame& game, kelprun::u32& first) const {
  const kelprun::u32 held = static_cast<kelprun::u32>(game.ticks.size());
  // With all ticks acknowledged there is still something to send if the game is over and the
  // server has not confirmed it as complete.
  if (game.ticks_acked >= held && !(game.over && !game.complete)) return false;
  const bool something_new = game.next_tick < held || (game.over && !game.final_sent);
  if (something_new) {
    if (!due(game.sent_at, NEW_TICKS_MS)) return false;
    // Normally continues after the last batch, but skips what is already acknowledged: next_tick
    // 42 with 50 acknowledged starts at 50.
    first = std::max(game.ticks_acked, std::min(held, game.next_tick));
    return true;
  }
  if (!due(game.sent_at, RESEND_MS)) return false;
  // Nothing new to send and no progress for a while, so it goes back to the first unacknowledged
  // tick. send_relay_ticks then moves next_tick back too, and later batches follow on from there.
  first = game.ticks_acked;
  return true;
}

void SpectateState::send_relay_ticks(RelayGame& game, kelprun::u32 first) {
  std::string encoded;
  const TicksPayload head = tick_batch(game.ticks, first, game.over, game.final_ticks, encoded);
  send_server_bytes(ticks_datagram(SpectateKind::relay_ticks, {SpectateKind::relay_ticks, relay_.stream_id, game.number},
                                   head, encoded));
  game.sent_at = now();
  game.next_tick = first + head.count;
  // From here the end of the game no longer counts as new, so it is repeated only at the resend
  // interval.
  if (head.final) game.final_sent = true;
}

}  // namespace talvok
