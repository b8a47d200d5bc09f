// The battle-state tests' and fuzzer's harness: the recompiled several-console calls program,
// set up afresh for each case, with the store's fields and the links' send queues read back.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_adhoc_state_calls_program.h"
#include "support/guest_call.h"

namespace adhoc_state {

namespace symbols = recompiled_game_adhoc_state_calls::symbols;
using kelprun::u32;
using kelprun::u8;
using Bytes = std::vector<u8>;

// The store's fields (the game's `BattleStateMsgStore`).
enum StoreField : u32 {
  kSemaphore = 0, kPending = 4, kReceived = 8, kHeaders = 12, kVitals = 44, kPositions = 236, kActions = 300,
  kThrowOutcome = 364, kEventStart = 392, kPressLog = 404, kHeld = 648, kVitalsPeriod = 696,
  kPositionPeriod = 700, kThrowSent = 704
};
// Fighter object fields the cases write.
enum FighterField : u32 {
  kState = 528, kPosition = 1280, kFacing = 1328, kController = 11108, kTarget = 11372, kHoldLink = 11380,
  kEventByte = 11400
};
enum Air : u32 { kStream = 0, kDatagram = 1 };

constexpr u32 kPayloadBytes[8] = {0, 48, 16, 16, 28, 12, 244, 48};
constexpr u32 kScratch = GuestCall::kInput;

class StateGuest {
 public:
  StateGuest(u32 fighters, u32 own_index, u32 links) : guest_(game_adhoc_state_calls_program()) {
    call(symbols::sym_adhoc_state_setup, {fighters, own_index, links});
  }
  u32 call(u32 function, std::initializer_list<u32> args) {
    u32 result = 0;
    if (!guest_.call(function, args, result)) throw std::runtime_error("guest error: " + guest_.runtime().error_text());
    return result;
  }
  u32 load(u32 address) { return guest_.runtime().memory.load32(address); }
  u8 byte(u32 address) { return guest_.runtime().memory.load8(address); }
  void store(u32 address, u32 word) { guest_.runtime().memory.store32(address, word); }
  void store_byte(u32 address, u8 value) { guest_.runtime().memory.store8(address, value); }
  Bytes bytes(u32 address, u32 n) {
    Bytes out(n);
    guest_.runtime().memory.copy_out(address, out);
    return out;
  }
  u32 put(u32 offset, const Bytes& bytes) { return guest_.put(offset, bytes); }

  u32 store_field(u32 field) { return load(symbols::sym_GameStateStore + field); }
  u32 store_address(u32 field) { return symbols::sym_GameStateStore + field; }
  u32 fighter(u32 player) { return call(symbols::sym_adhoc_state_fighter, {player}); }
  u32 battle(u32 offset) { return symbols::sym_GameBattle + offset; }

  // What waits in the link's send queue, emptied.
  Bytes take_queue(Air air, u32 link) {
    const u32 length_at = call(symbols::sym_adhoc_state_queue_length, {air, link});
    const Bytes out = bytes(call(symbols::sym_adhoc_state_queue, {air, link}), load(length_at));
    store(length_at, 0);
    return out;
  }
  // A message delivered whole to the link's channel-2 handler of the stream or in a datagram.
  void deliver(Air air, u32 link, const Bytes& message) {
    if (air == kStream) {
      call(symbols::sym_adhoc_state_stream_frame, {link, put(0, message), static_cast<u32>(message.size())});
    } else {
      const Bytes datagram = frame(2, message);
      call(symbols::sym_adhoc_state_datagram, {link, put(0, datagram), static_cast<u32>(datagram.size())});
    }
  }
  u32 take(u32 player, u32 kind, u32 out = kScratch + 0x1000) {
    return call(symbols::sym_AdhocTakeStateMsg, {player, out, kind});
  }
  GuestCall& guest() { return guest_; }

  // A channel frame: the channel and length's top bits, the length's low byte, the payload.
  static Bytes frame(u8 channel, const Bytes& payload) {
    Bytes out = {static_cast<u8>((channel << 4) | ((payload.size() >> 8) & 0xF)), static_cast<u8>(payload.size() & 0xFF)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  }

 private:
  GuestCall guest_;
};

// A message of the kind about the player: its header (the rest of it zero) and a payload of
// the kind's size whose bytes count up from `first`.
inline Bytes message(u8 kind, u8 player, u8 first = 1) {
  Bytes out(8 + (kind < 8 ? kPayloadBytes[kind] : 0), 0);
  out[0] = kind;
  out[1] = player;
  for (std::size_t i = 8; i < out.size(); ++i) out[i] = static_cast<u8>(first + i - 8);
  return out;
}

}  // namespace adhoc_state
