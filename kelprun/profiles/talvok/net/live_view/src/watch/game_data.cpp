// The watched game's header chunks and ticks as the server forwards them.
#include "talvok/live_view/live_view_state.h"

namespace talvok {

// Runs with lock_ held. Data for another stream or another game than the wanted one is ignored, so
// late datagrams of an earlier game cannot mix in.
void SpectateState::take_game_data(const SpectateHeader& header, std::string_view datagram) {
  if (!watch_.watching || header.stream_id != watch_.stream_id || header.game != watch_.wanted_game) return;
  if (watch_.assembly.number != header.game) {
    watch_.assembly = GameAssembly{};
    watch_.assembly.number = header.game;
  }
  // heard_at decides whether the status reports the server as heard, and data_at is what
  // stall_for_tick measures silence from.
  watch_.heard_at = watch_.assembly.data_at = now();
  if (header.kind == SpectateKind::watcher_chunk) {
    take_header_chunk(datagram);
  } else {
    take_ticks(header, datagram);
  }
}

void SpectateState::take_header_chunk(std::string_view datagram) {
  ChunkPayload chunk;
  if (!read_chunk_payload(datagram, chunk) || chunk.count == 0 || chunk.index >= chunk.count) return;
  // Checked before the count is used to size the vectors.
  if (chunk.count > MAX_HEADER_CHUNKS) return;
  GameAssembly& game = watch_.assembly;
  // The first chunk, or one with a different count, starts the collection afresh.
  if (game.header_chunks.size() != chunk.count) {
    game.header_chunks.assign(chunk.count, std::string());
    game.chunk_received.assign(chunk.count, false);
    game.chunks_in_order = 0;
  }
  game.header_chunks[chunk.index].assign(chunk.bytes);
  // The loop below counts the unbroken run from chunk 0: with 0, 1 and 3 received it is 2, and the
  // arrival of 2 takes it to 4.
  game.chunk_received[chunk.index] = true;
  while (game.chunks_in_order < chunk.count && game.chunk_received[game.chunks_in_order]) ++game.chunks_in_order;
  // Makes the acknowledgement due on the next pass instead of after ACK_MS.
  watch_.ack_sent_at = 0;
}

void SpectateState::take_ticks(const SpectateHeader& header, std::string_view datagram) {
  TicksPayload head;
  if (!read_ticks_payload(datagram, head)) return;
  GameAssembly& game = watch_.assembly;
  const auto* bytes = reinterpret_cast<const kelprun::u8*>(head.rest.data());
  std::size_t at = 0;
  bool whole = true;
  for (kelprun::u32 j = 0; j < head.count; ++j) {
    SpectateTick tick;
    const std::size_t used = decode_tick(bytes + at, head.rest.size() - at, tick);
    if (used == 0) {
      whole = false;
      break;
    }
    at += used;
    // Added in 64 bits so a large first tick cannot wrap round to a small index.
    const kelprun::u64 index = kelprun::u64{head.first} + j;
    // Ticks are kept in order without gaps. With 10 held, a batch of 8 to 12 adds only 10, 11 and
    // 12; the others are still decoded to find where the next begins.
    if (index != game.ticks.size() || game.ticks.size() >= MAX_GAME_TICKS) continue;
    game.ticks.push_back(tick);
    ++watch_.ticks_received;
  }
  // The watcher count follows the ticks, low byte first: 0x2C 0x01 is 300. It can be located only
  // if every tick was decoded.
  if (whole && head.rest.size() - at >= 2) {
    watch_.watchers = static_cast<kelprun::u8>(head.rest[at]) | static_cast<kelprun::u8>(head.rest[at + 1]) << 8;
  }
  // The game counts as over only when all its ticks are held; until then a final batch changes
  // nothing here.
  if (head.final && game.ticks.size() >= head.final_ticks) {
    if (!game.over) {
      log("[spectate] game " + std::to_string(header.game) + " over at tick " + std::to_string(head.final_ticks) +
          " (" + std::to_string(game.ticks.size()) + " received)");
    }
    game.over = true;
    game.final_ticks = head.final_ticks;
  }
  if (head.count > 0) watch_.ack_sent_at = 0;
  // Wakes a fetch waiting in stall_for_tick.
  data_arrived_.notify_all();
}

}  // namespace talvok
