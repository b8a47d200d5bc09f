/*
 * Answers which input a play slot has on a tick, and how far the inputs are known.
 * netplay_slot_input sends local slots to the input-delay window and remote slots to a guess, the
 * peers' rings or the played stream, depending on last_confirmed_tick. A null extra means the call
 * is for the buttons, otherwise for the extra bytes; for a guessed tick the buttons call must come
 * first, as it writes the entry the extra call reads. Rings are indexed by tick modulo kInputRing,
 * so a stamp in the entry tells which tick it holds.
 */
#include <algorithm>

#include "talvok/rollback/rollback_play.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using Extra = std::array<kelprun::u8, kSlotExtraBytes>;

GuessedInput& ring_entry(NetplayState& state, u32 slot, i64 tick) {
  return state.guess_rings[slot][static_cast<std::size_t>(tick) % kInputRing];
}

// A local slot's input is stored input-delay ticks ahead: the first tick of the window not
// yet filled takes what the pad gave now; the tick being played takes what was stored for it.
bool local_slot_input(NetplayState& state, u32 slot, i64 tick, u32& buttons, Extra* extra) {
  // While frames run again nothing new is stored, so they read the input the pad gave the first
  // time.
  if (!state.resimulating) {
    // With tick 100 and a delay of 2 the window is 100 to 103; once play is running, 100 to 102
    // are already filled and the new input lands on 103. The window must fit in kInputRing, or its
    // ticks would overwrite one another.
    for (i64 i = tick; i <= tick + state.input_delay + 1; ++i) {
      GuessedInput& f = ring_entry(state, slot, i);
      if (extra == nullptr && f.tick != i) {
        f.tick = i;
        f.guessed = false;
        f.input.buttons = buttons;
      } else if (extra != nullptr && f.extra_tick != i) {
        f.extra_tick = i;
        f.input.extra = *extra;
        if (i > state.last_local_tick) state.last_local_tick = i;
      }
    }
  }
  const GuessedInput& e = ring_entry(state, slot, tick);
  if (extra == nullptr && e.tick == tick) buttons = e.input.buttons;
  if (extra != nullptr && e.extra_tick == tick) *extra = e.input.extra;
  return true;
}

bool remote_slot_input(NetplayState& state, u32 slot, i64 tick, u32& buttons, Extra* extra) {
  GuessedInput& e = ring_entry(state, slot, tick);
  if (tick > state.last_confirmed_tick) {
    if (extra == nullptr) {
      e.tick = tick;
      e.guessed = true;
      // The guess repeats the slot's newest known input, extra bytes included. A tick guessed
      // again in a rerun counts again in ticks_guessed.
      e.input = state.last_known[slot];
      buttons = e.input.buttons;
      ++state.stats.ticks_guessed;
    } else if (e.tick == tick) {
      *extra = e.input.extra;
    }
    return true;
  }
  if (state.online) {
    const std::optional<SlotInput> peer = peer_slot_input(state, slot, tick);
    if (!peer) return false;
    if (extra == nullptr) {
      e.tick = tick;
      e.guessed = false;
      e.input.buttons = peer->buttons;
      buttons = peer->buttons;
    } else {
      e.input.extra = peer->extra;
      *extra = peer->extra;
    }
    return true;
  }
  // The network simulation: the played stream's input is the truth; note it as played.
  if (extra == nullptr) {
    e.tick = tick;
    e.guessed = false;
    e.input.buttons = buttons;
  } else {
    e.input.extra = *extra;
  }
  // False tells the caller that buttons and extra keep the played stream's values.
  return false;
}

}  // namespace

bool netplay_slot_input(NetplayState& state, u32 slot, i64 tick, u32& buttons, Extra* extra) {
  if (!state.rollback_on || slot >= kPlaySlots || tick < 0) return false;
  const u32 bit = 1u << slot;
  if (state.online && (state.local_mask & bit) != 0) return local_slot_input(state, slot, tick, buttons, extra);
  if ((state.remote_mask & bit) == 0) return false;
  return remote_slot_input(state, slot, tick, buttons, extra);
}

std::optional<SlotInput> peer_slot_input(const NetplayState& state, u32 slot, i64 tick) {
  if (slot >= kPlaySlots || tick < 0) return std::nullopt;
  for (int k = 0; k < state.peer_count && k < static_cast<int>(kMaxPeers); ++k) {
    const PeerTickInput& entry = state.peers[static_cast<std::size_t>(k)].ring[static_cast<std::size_t>(tick) % kInputRing];
    if (entry.tick == tick && (entry.present & (1u << slot)) != 0) return entry.inputs[slot];
  }
  return std::nullopt;
}

// Walks up from the confirmed tick and stops at the first gap: confirmed 40 with entries 41, 42
// and 44 gives 42.
i64 peer_ring_through(const NetplayState& state, const PeerLink& peer) {
  i64 t = state.last_confirmed_tick;
  // At most one lap of the ring: beyond it the entries hold other ticks.
  while (t - state.last_confirmed_tick < static_cast<i64>(kInputRing) &&
         peer.ring[static_cast<std::size_t>(t + 1) % kInputRing].tick == t + 1) {
    ++t;
  }
  return t;
}

i64 all_peers_through(const NetplayState& state) {
  i64 through = state.last_confirmed_tick;
  for (int k = 0; k < state.peer_count && k < static_cast<int>(kMaxPeers); ++k) {
    const i64 t = peer_ring_through(state, state.peers[static_cast<std::size_t>(k)]);
    // The slowest peer decides: 45 and 42 give 42. Without peers the confirmed tick is returned as
    // it is.
    through = k == 0 ? t : std::min(through, t);
  }
  return through;
}

bool rollback_resimulating(const NetplayState& state) { return state.resimulating; }

bool frame_is_resimulated(const NetplayState& state, kelprun::u64 frame) {
  return state.resimulating && frame < state.resim_end_frame;
}

bool tick_inputs_confirmed(const NetplayState& state, i64 tick) {
  return !(state.rollback_on && tick > state.last_confirmed_tick);
}

}  // namespace talvok
