// TNS1 datagrams: a relay's header chunks and ticks, acknowledged, and a watcher's
// acknowledgements.
#include <algorithm>

#include "watching/hub_state.h"
#include "watching/hub_timing.h"

namespace talvok {

// Counts the unbroken run from chunk 0, so chunks behind a gap do not count: with chunks 0, 1 and
// 3 of 4 present the result is 2. With none held it is 0.
kelprun::u16 HeldGame::chunks_in_order() const {
  kelprun::u16 n = 0;
  while (n < present.size() && present[n]) ++n;
  return n;
}

bool WatchHubState::take_datagram(const UdpEndpoint& from, std::string_view datagram, kelprun::u64 now_ms,
                                     std::vector<OutDatagram>& out) {
  SpectateHeader header;
  if (!read_spectate_header(datagram, header)) return false;
  forget_silent(now_ms);
  if (header.kind == SpectateKind::relay_chunk || header.kind == SpectateKind::relay_ticks) {
    take_upload(from, header, datagram, now_ms, out);
    return true;
  }
  if (header.kind == SpectateKind::watcher_ack) {
    take_watcher_ack(from, header, datagram, now_ms);
    return true;
  }
  return false;
}

// Only the match's own relay uploads, and only to a match that is still listed; a game older
// than the kept ones is not taken again.
void WatchHubState::take_upload(const UdpEndpoint& from, const SpectateHeader& header, std::string_view datagram,
                                   kelprun::u64 now_ms, std::vector<OutDatagram>& out) {
  const auto found = matches_.find(header.stream_id);
  if (found == matches_.end() || found->second.owner != from || header.game == 0) return;
  LiveListing& listing = found->second;
  auto& games = listing.games;
  const bool fresh = !games.contains(header.game);
  // With three games kept and 4, 5 and 6 held, a late 3 is turned away, while 7 comes in and
  // pushes out 4. An ended match takes no new game but still takes the rest of those it holds.
  if (fresh && (listing.ended || (games.size() >= limits_.games_kept && header.game < games.begin()->first))) return;
  HeldGame& game = games[header.game];
  while (games.size() > limits_.games_kept) games.erase(games.begin());
  if (header.kind == SpectateKind::relay_chunk) {
    take_chunk(game, datagram);
  } else {
    take_ticks(game, datagram);
  }
  listing.touched_ms = now_ms;
  if (fresh) offer_new_game(header.stream_id, header.game, out);
  // The acknowledgement states what is held in total, not what this datagram added, so a repeat or
  // an unusable payload still tells the relay where to go on from.
  const RelayAck ack{game.chunks_in_order(), static_cast<kelprun::u32>(game.ticks.size()), game.complete(),
                     static_cast<kelprun::u16>(std::min(watcher_count(header.stream_id), 0xFFFF))};
  out.push_back(OutDatagram{from, relay_ack_datagram(header, ack)});
}

void WatchHubState::take_chunk(HeldGame& game, std::string_view datagram) const {
  ChunkPayload chunk;
  if (!read_chunk_payload(datagram, chunk) || chunk.count == 0 || chunk.index >= chunk.count) return;
  if (chunk.count > MAX_HEADER_CHUNKS) return;
  // A different chunk count means another header layout, so what was held is discarded; a repeated
  // chunk just overwrites itself.
  if (game.chunks.size() != chunk.count) {
    game.chunks.assign(chunk.count, {});
    game.present.assign(chunk.count, false);
  }
  game.chunks[chunk.index].assign(chunk.bytes);
  game.present[chunk.index] = true;
}

void WatchHubState::take_ticks(HeldGame& game, std::string_view datagram) const {
  TicksPayload head;
  if (!read_ticks_payload(datagram, head)) return;
  const auto* bytes = reinterpret_cast<const kelprun::u8*>(head.rest.data());
  std::size_t at = 0;
  for (kelprun::u32 j = 0; j < head.count && at < head.rest.size(); ++j) {
    const std::size_t used = encoded_tick_length(bytes[at]);
    if (used > head.rest.size() - at) break;
    // Appends just the next missing tick. With 10 held, a datagram of 5 starting at 8 skips 8 and
    // 9 and adds 10 to 12; one starting at 12 adds nothing. The 64-bit sum cannot wrap.
    if (kelprun::u64{head.first} + j == game.ticks.size() && game.ticks.size() < limits_.ticks_per_game) {
      game.ticks.emplace_back(head.rest.substr(at, used));
    }
    at += used;
  }
  // The end counts once the ticks up to it are held, so a final mark that arrives ahead of missing
  // ticks has to come again.
  if (head.final && game.ticks.size() >= head.final_ticks) {
    game.over = true;
    game.final_ticks = head.final_ticks;
  }
}

// A new game goes at once to the match's watchers that wait for one.
void WatchHubState::offer_new_game(kelprun::u32 stream, kelprun::u16 game, std::vector<OutDatagram>& out) {
  for (auto& [address, w] : watchers_) {
    if (w.stream != stream || game <= w.last_watched || w.game >= game) continue;
    if (w.game != 0 && w.game > w.last_watched) continue;  // still on its game: it asks again when done
    assign_game(w, game);
    send_spectating(address, w, nullptr, out);
  }
}

void WatchHubState::take_watcher_ack(const UdpEndpoint& from, const SpectateHeader& header,
                                        std::string_view datagram, kelprun::u64 now_ms) {
  WatcherAck ack;
  const auto found = watchers_.find(from);
  if (found == watchers_.end() || !read_watcher_ack(datagram, ack)) return;
  Watcher& w = found->second;
  // An acknowledgement for an earlier game still proves the watcher alive, but its counts must not
  // be credited to the game it is sent now.
  w.heard_ms = now_ms;
  if (header.stream_id != w.stream || header.game != w.game) return;
  // Datagrams can arrive out of order, so an older count must not pull progress back.
  w.chunks_acked = std::max(w.chunks_acked, ack.chunks);
  w.ticks_acked = std::max(w.ticks_acked, ack.ticks);
}

}  // namespace talvok
