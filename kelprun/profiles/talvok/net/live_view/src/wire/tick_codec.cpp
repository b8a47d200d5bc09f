/*
 * Packs one tick of inputs into bytes and reads it back. A flags byte comes first and tells which
 * slots and whether check words follow, so a tick's length depends on it alone. The decoder
 * returns that length, which lets a caller walk through a batch of ticks.
 */
#include <cstring>

#include "talvok/live_view/live_view_wire.h"
#include "talvok/lobby_wire/spectate_bytes.h"

namespace talvok {

void encode_tick(std::string& out, const SpectateTick& tick) {
  // The low four bits name the slots present: 0101 writes slots 0 and 2 and nothing for the
  // others.
  const kelprun::u8 flags = static_cast<kelprun::u8>((tick.slots & 0x0F) | (tick.has_checks ? TICK_CHECKS_FLAG : 0));
  out.push_back(static_cast<char>(flags));
  for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
    if (!(flags & (1u << slot))) continue;
    spectate_bytes::put(out, tick.inputs[slot].buttons, 4);
    out.append(reinterpret_cast<const char*>(tick.inputs[slot].extra.data()), kSlotExtraBytes);
  }
  if (!tick.has_checks) return;
  for (const kelprun::u32 word : tick.checks) spectate_bytes::put(out, word, 4);
}

std::size_t decode_tick(const kelprun::u8* bytes, std::size_t length, SpectateTick& out) {
  // Cleared first, so absent slots and checks do not keep values from an earlier tick.
  out = SpectateTick{};
  if (length == 0) return 0;
  const kelprun::u8 flags = bytes[0];
  const std::size_t used = encoded_tick_length(flags);
  // A tick cut short gives 0, the same as no input, and is not read in part.
  if (length < used) return 0;
  const std::string_view view(reinterpret_cast<const char*>(bytes), used);
  std::size_t at = 1;
  for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
    if (!(flags & (1u << slot))) continue;
    out.inputs[slot].buttons = static_cast<kelprun::u32>(spectate_bytes::get(view, at, 4));
    std::memcpy(out.inputs[slot].extra.data(), bytes + at + 4, kSlotExtraBytes);
    at += SLOT_INPUT_BYTES;
  }
  out.slots = flags & 0x0F;
  if (flags & TICK_CHECKS_FLAG) {
    out.has_checks = true;
    for (auto& word : out.checks) {
      word = static_cast<kelprun::u32>(spectate_bytes::get(view, at, 4));
      at += 4;
    }
  }
  return used;
}

}  // namespace talvok
