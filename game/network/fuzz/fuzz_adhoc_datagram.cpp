// Fuzzed datagrams and stream frames of the several-console game through the recompiled
// channel-2 handlers into the battle-state store, with takes of every kind and player and
// state steps between them. No guest error; every take writes only its kind's payload (the
// guard words after it stay); the fighters are never written; no player bit waits without its
// kind pending, and an event start only ever waits under bit 20.
#include <cstddef>

#include "adhoc_state_calls.h"

namespace {

using namespace adhoc_state;

constexpr u32 kTaken = kScratch + 0x8000, kGuard = 0xA5A5A5A5, kGuardWords = 8;
constexpr u32 kLongestFrame = 1500, kRounds = 64;

StateGuest& guest() {
  static FuzzProgram program(4, 0, 3);
  return program.fresh();
}

void take_all(StateGuest& g) {
  for (u32 kind = 0; kind < 8; ++kind) {
    const u32 bytes = kind == 0 ? 8 : kPayloadBytes[kind];
    for (u32 i = 0; i < kGuardWords; ++i) g.store(kTaken + bytes + 4 * i, kGuard);
    for (u32 player = 0; player < 4; ++player) g.take(player, kind, kTaken);
    for (u32 i = 0; i < kGuardWords; ++i) {
      if (g.load(kTaken + bytes + 4 * i) != kGuard) fuzz_fail("a take wrote past its kind's payload");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  StateGuest& g = guest();
  FighterWatch fighters(g);
  FuzzReader in{data, size};
  for (u32 round = 0; round < kRounds && in.at < size; ++round) {
    const u32 op = in.byte() % 4, link = in.byte() % 3;
    const Bytes chunk = take_chunk(in, kLongestFrame);
    const u32 at = g.put(0, chunk), length = static_cast<u32>(chunk.size());
    switch (op) {
      case 0: g.call(symbols::sym_adhoc_state_datagram, {link, at, length}); break;
      case 1: g.call(symbols::sym_adhoc_state_stream_frame, {link, at, length}); break;
      case 2: take_all(g); break;
      default:
        g.call(symbols::sym_AdhocStateSyncEntry, {});
        for (u32 l = 0; l < 3; ++l) g.take_queue(kStream, l), g.take_queue(kDatagram, l);
        break;
    }
    check_store_bits(g);
  }
  fighters.check();
  return 0;
}
