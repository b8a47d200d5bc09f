/*
 * Groups ready-encoded ticks into datagram-sized batches, works out a tick's length from its flag
 * byte and derives the stream id from a match id.
 */
#include "kelprun/saturating_numbers.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {

// For 0x81 that is the flag byte, one slot of 28 bytes and check words of 20: 49.
std::size_t encoded_tick_length(kelprun::u8 flags) {
  std::size_t length = 1;
  for (std::size_t slot = 0; slot < SPECTATE_SLOTS; ++slot) {
    if (flags & (1u << slot)) length += SLOT_INPUT_BYTES;
  }
  if (flags & TICK_CHECKS_FLAG) length += CHECK_WORD_BYTES;
  return length;
}

kelprun::u32 take_tick_batch(const std::vector<std::string>& encoded_ticks, kelprun::u32 first, std::string& out) {
  kelprun::u32 taken = 0;
  for (std::size_t at = first; taken < TICKS_PER_DATAGRAM && at < encoded_ticks.size(); ++at, ++taken) {
    // Ticks are never split, and bytes already in `out` count towards the limit.
    if (out.size() + encoded_ticks[at].size() > TICK_BYTES_PER_DATAGRAM) break;
    out += encoded_ticks[at];
  }
  return taken;
}

TicksPayload tick_batch(const std::vector<std::string>& encoded_ticks, kelprun::u32 first, bool over,
                        kelprun::u32 final_ticks, std::string& out) {
  const kelprun::u32 taken = take_tick_batch(encoded_ticks, first, out);
  TicksPayload head;
  head.first = first;
  head.count = static_cast<kelprun::u16>(taken);
  // Of 100 ticks, a batch from 36 takes 64 and reaches the end; one from 0 does not.
  head.final = over && first + taken >= encoded_ticks.size();
  head.final_ticks = over ? final_ticks : 0;
  return head;
}

kelprun::u32 stream_id_of(std::string_view match_id) {
  return static_cast<kelprun::u32>(kelprun::read_hexadecimal(match_id));
}

}  // namespace talvok
