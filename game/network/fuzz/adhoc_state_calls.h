// The battle-state tests' and fuzzer's harness: the recompiled several-console calls program,
// set up afresh for each case, with the store's fields and the links' send queues read back.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_adhoc_state_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "support/fuzz_reader.h"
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

// The fuzzers' shared pieces.
[[noreturn]] inline void fuzz_fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A fuzzer's program: made once, its platform calls served by `serve` (when given), and put
// back as it was made before each input.
class FuzzProgram {
 public:
  using Serve = void (*)(kelprun::Runtime&);
  FuzzProgram(u32 fighters, u32 own_index, u32 links, Serve serve = nullptr) : guest_(fighters, own_index, links) {
    if (serve != nullptr) serve(guest_.guest().runtime());
    start_ = std::make_unique<kelprun::RamSnapshot>(guest_.guest().runtime().memory);
  }
  StateGuest& fresh() {
    start_->restore();
    return guest_;
  }

 private:
  StateGuest guest_;
  std::unique_ptr<kelprun::RamSnapshot> start_;
};

// A length word (below `longest`), then as many of the input's bytes as are left of it.
inline Bytes take_chunk(FuzzReader& in, u32 longest) {
  const u32 wanted = in.word() % longest;
  const std::size_t length = std::min<std::size_t>(wanted, in.size - std::min(in.at, in.size));
  Bytes out(in.data + in.at, in.data + in.at + length);
  in.at += length;
  return out;
}

// No player bit waits without its kind pending; an event start waits only under bit 20.
inline void check_store_bits(StateGuest& g) {
  const u32 pending = g.store_field(kPending), received = g.store_field(kReceived);
  for (u32 kind = 0; kind < 8; ++kind) {
    if ((received & (0xFu << (4 * kind))) != 0 && (pending & (1u << kind)) == 0) fuzz_fail("a message waits unpending");
  }
  if ((received & (0xEu << 20)) != 0) fuzz_fail("an event start under another bit than 20");
}

// Every setup the session keeps is its slot's player's and names a character and colour of
// a host's room.
inline void check_session_slots(StateGuest& g) {
  constexpr u32 kSlotBytes = 12 + 236, kPlayerWord = 12 + 8, kCharacterWord = 12 + 12, kColourWord = 12 + 16;
  for (u32 player = 0; player < 4; ++player) {
    const u32 slot = symbols::sym_GameNetStores + player * kSlotBytes;
    if (g.load(slot) == 0) continue;
    if (g.load(slot + kPlayerWord) != player) fuzz_fail("a setup kept in another player's slot");
    if (g.load(slot + kCharacterWord) > 62 || g.load(slot + kColourWord) > 3) fuzz_fail("a setup out of range kept");
  }
}

// The four fighter objects as they were when made; `check` fails when any byte changed.
class FighterWatch {
 public:
  explicit FighterWatch(StateGuest& g) : g_(g), at_(g.fighter(0)), before_(g.bytes(at_, kFighters)) {}
  void check() {
    if (g_.bytes(at_, kFighters) != before_) fuzz_fail("a fighter was written");
  }

 private:
  static constexpr u32 kFighters = 4 * 11712;
  StateGuest& g_;
  u32 at_;
  Bytes before_;
};

}  // namespace adhoc_state
