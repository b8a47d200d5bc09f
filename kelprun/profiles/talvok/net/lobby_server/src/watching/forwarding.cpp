// Each pass: every watcher's game, header first, then ticks from what it acknowledged.
#include <algorithm>

#include "service/reply_text.h"
#include "watching/hub_state.h"
#include "watching/hub_timing.h"

namespace talvok {

// Built anew so that all progress, such as acknowledged chunks and ticks, starts from its
// defaults. Only the stream, the last watched game and the time last heard carry over.
void WatchHubState::assign_game(Watcher& watcher, kelprun::u16 game) const {
  Watcher assigned{watcher.stream, game, watcher.last_watched};
  assigned.heard_ms = watcher.heard_ms;
  watcher = assigned;
}

// The watcher's state: as the reply to its SPECTATE_JOIN (with the join's "t"), or on its own
// when a new game or set score comes.
void WatchHubState::send_spectating(const UdpEndpoint& to, const Watcher& watcher, const LobbyMessage* request,
                                       std::vector<OutDatagram>& out) const {
  // The match has to be held: at throws for an unknown stream.
  const LiveListing& listing = matches_.at(watcher.stream);
  LobbyFields fields{{"id", listing.id}};
  // Left out while the watcher has no game, which is what 0 stands for.
  if (watcher.game > 0) fields.emplace_back("game", std::to_string(watcher.game));
  fields.emplace_back("current", std::to_string(listing.newest_game()));
  fields.emplace_back("set", listing.set);
  fields.emplace_back("watching", std::to_string(watcher_count(watcher.stream)));
  fields.emplace_back("mode", listing.mode);
  for (int side = 0; side < 2; ++side) fields.emplace_back("name" + std::to_string(side + 1), listing.name[side]);
  for (int side = 0; side < 2; ++side) fields.emplace_back("rank" + std::to_string(side + 1), listing.rank[side]);
  for (int side = 0; side < 2; ++side) fields.emplace_back("char" + std::to_string(side + 1), listing.character[side]);
  // An empty message takes the place of the join when there is none, so there is no "t" to send
  // back.
  const LobbyMessage unasked;
  out.push_back(OutDatagram{to, reply_text(request != nullptr ? *request : unasked, "SPECTATING", std::move(fields))});
}

// The socket loop asks this to choose between its short and its long wait.
bool WatchHubState::forwarding() const {
  return std::any_of(watchers_.begin(), watchers_.end(), [](const auto& entry) { return entry.second.game != 0; });
}

// Watchers without a game, or whose match or game is not held, are passed over and stay as they
// are.
void WatchHubState::forward(kelprun::u64 now_ms, std::vector<OutDatagram>& out) {
  forget_silent(now_ms);
  const std::unordered_map<kelprun::u32, int>& watching = watcher_counts();
  for (auto& [address, w] : watchers_) {
    if (w.game == 0) continue;
    const auto listing = matches_.find(w.stream);
    if (listing == matches_.end()) continue;
    const auto game = listing->second.games.find(w.game);
    if (game != listing->second.games.end()) forward_game(address, w, game->second, watching.at(w.stream), now_ms, out);
  }
}

// Sends at most one step of a game: header chunks until all are acknowledged, and only then ticks.
void WatchHubState::forward_game(const UdpEndpoint& to, Watcher& w, const HeldGame& game, int watching,
                                    kelprun::u64 now_ms, std::vector<OutDatagram>& out) const {
  const SpectateHeader header{SpectateKind::watcher_chunk, w.stream, w.game};
  const bool resend_due = now_ms >= w.sent_ms + FORWARD_RESEND_MS;
  if (game.chunks.empty()) return;
  if (w.chunks_acked < game.chunks.size()) {
    // Unacknowledged chunks go again only after the resend time, not on every pass.
    if (!resend_due) return;
    const std::size_t end = std::min<std::size_t>(w.chunks_acked + CHUNKS_PER_FORWARD, game.chunks.size());
    for (std::size_t i = w.chunks_acked; i < end; ++i) {
      // Pieces of the header that have not arrived here yet are skipped; a later resend picks them
      // up.
      if (!game.present[i]) continue;
      out.push_back(OutDatagram{to, chunk_datagram(SpectateKind::watcher_chunk, header, static_cast<kelprun::u16>(i),
                                                   static_cast<kelprun::u16>(game.chunks.size()), game.chunks[i])});
    }
    w.sent_ms = now_ms;
    return;
  }
  const auto held = static_cast<kelprun::u32>(game.ticks.size());
  // The end of a game is news too, even when no tick is left to send.
  const bool something_new = w.next_tick < held || (game.over && !w.final_sent);
  kelprun::u32 first = 0;
  if (something_new) {
    // New ticks go on from the last sent without waiting for acknowledgement, but never from
    // before what was acknowledged. With 120 held and 100 sent, 90 acknowledged starts at 100, and
    // 105 acknowledged starts at 105.
    first = std::max(w.ticks_acked, std::min(held, w.next_tick));
  } else if (resend_due && (w.ticks_acked < held || game.over)) {
    first = w.ticks_acked;  // the tail again, and the final flag until the watcher moves on
  } else {
    return;
  }
  std::string encoded;
  const TicksPayload head = tick_batch(game.ticks, first, game.over, game.final_ticks, encoded);
  out.push_back(OutDatagram{to, ticks_datagram(SpectateKind::watcher_ticks, {SpectateKind::watcher_ticks, w.stream, w.game},
                                               head, encoded, std::min(watching, 0xFFFF))});
  w.sent_ms = now_ms;
  // The batch may hold fewer ticks than wait. After a resend this also moves back: 10 ticks sent
  // again from 90 give 100, and the following passes go on from there.
  w.next_tick = first + head.count;
  if (head.final) w.final_sent = true;
}

void WatchHubState::forget_silent(kelprun::u64 now_ms) {
  // Sweeps at most once per SWEEP_MS, although it is called on every forwarding pass.
  if (now_ms < last_sweep_ms_ + SWEEP_MS) return;
  last_sweep_ms_ = now_ms;
  std::erase_if(watchers_, [now_ms](const auto& entry) { return entry.second.heard_ms + WATCHER_SILENT_MS < now_ms; });
  std::erase_if(matches_, [now_ms](const auto& entry) { return entry.second.touched_ms + MATCH_KEPT_MS < now_ms; });
  // A watcher of a forgotten match waits for nothing: its next join is told there is none.
  std::erase_if(watchers_, [this](const auto& entry) { return !matches_.contains(entry.second.stream); });
  // Counted afresh after the erasing, so the numbers leave out the watchers just forgotten.
  watching_.clear();
  for (const auto& [address, watcher] : watchers_) ++watching_[watcher.stream];
}

}  // namespace talvok
