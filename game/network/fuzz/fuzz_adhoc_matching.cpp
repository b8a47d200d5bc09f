// Fuzzed matching events through the recompiled handlers of the three modes (pair, host,
// client), each with a peer's MAC out of six and an option of the input's length and bytes;
// the platform's matching, clock and identity calls answered here. No guest error; the
// matching's lock is free after each event; the room never holds a MAC twice; the session has
// at most four consoles and this console's index is one of them.
#include <cstddef>
#include <set>

#include "adhoc_state_calls.h"
#include "kelprun/hle.h"

namespace {

using namespace adhoc_state;
using kelprun::AllegrexContext;

constexpr u32 kRoomEntryBytes = 140, kRoomMembers = 4, kLongestOption = 1200, kEvents = 48;
constexpr u32 kMatchingCreate = 0xCA5EDA6F, kGetThreadId = 0x293B45B8, kCreateSema = 0xD6DA4BA1;
constexpr u32 kLocalEtherAddr = 0x0BF0A3AE, kCurrentTick = 0x3F7AD767;

// Kept on the host, outside the guest's RAM, so guest() must set it back to 0 for each input;
// otherwise the same input would see other times on a later run.
kelprun::u64 tick = 0;

void serve(kelprun::Runtime& runtime) {
  // The handlers run after serve has returned, so they capture this by value; a reference would
  // dangle.
  const auto answer = [](AllegrexContext& ctx, u32 value) { ctx.gpr(AllegrexContext::kV0) = value; };
  const auto zero = [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0); };
  for (const u32 nid : {0x2A2A1E07u, 0x7945ECDAu, 0x93EF3843u, 0x32B156B3u, 0xF16EAF4Fu, 0xB58E61B7u, 0x5E3D4B79u,
                        0x8F58BEDFu, 0xF79472D7u}) {
    kelprun::register_hle(runtime, "sceNetAdhocMatching", nid, zero);
  }
  kelprun::register_hle(runtime, "sceNetAdhocMatching", kMatchingCreate,
                        [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 1); });
  for (const u32 nid : {0x28B6489Cu, 0x3F53E640u, 0x6D212BACu, 0x4E3A1105u}) {
    kelprun::register_hle(runtime, "ThreadManForUser", nid, zero);
  }
  kelprun::register_hle(runtime, "ThreadManForUser", kGetThreadId,
                        [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0x10); });
  kelprun::register_hle(runtime, "ThreadManForUser", kCreateSema,
                        [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0x66); });
  kelprun::register_hle(runtime, "sceUtility", 0x34B78343, zero);
  // The own MAC ends in 1 and the event peers' in 1 to 6, so some events carry this console's own
  // MAC.
  kelprun::register_hle(runtime, "sceNet", kLocalEtherAddr, [answer](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 out = ctx.gpr(AllegrexContext::kA0);
    const u8 mac[6] = {2, 0, 0, 0, 0, 1};
    for (u32 i = 0; i < 6; ++i) r.memory.store8(out + i, mac[i]);
    answer(ctx, 0);
  });
  // Each read moves the clock on by 100000, so two reads never give the same time: the first gives
  // 100000, the second 200000. The low word is stored first.
  kelprun::register_hle(runtime, "sceRtc", kCurrentTick, [answer](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 out = ctx.gpr(AllegrexContext::kA0);
    tick += 100000;
    r.memory.store32(out, static_cast<u32>(tick));
    r.memory.store32(out + 4, static_cast<u32>(tick >> 32));
    answer(ctx, 0);
  });
}

StateGuest& guest() {
  static FuzzProgram program(1, 0, 0, serve);
  tick = 0;
  return program.fresh();
}

void check(StateGuest& g) {
  if (g.call(symbols::sym_adhoc_matching_lock_depth, {}) != 0) fuzz_fail("the matching's lock is still held");
  const u32 room = g.call(symbols::sym_adhoc_matching_room, {});
  std::set<Bytes> macs;
  for (u32 i = 0; i < kRoomMembers; ++i) {
    // The MAC is the first 6 bytes of an entry, so member 2's is read at room + 280.
    const Bytes mac = g.bytes(room + kRoomEntryBytes * i, 6);
    // An all-zero MAC counts as an empty entry; without this skip, two empty entries would be
    // reported as a duplicate.
    if (mac == Bytes(6, 0)) continue;
    if (!macs.insert(mac).second) fuzz_fail("a MAC twice in the room");
  }
  const u32 consoles = g.call(symbols::sym_AdhocGetPlayerCount, {});
  // Read as signed, so an answer of 0xFFFFFFFF becomes -1 and fails the lower bound.
  const int32_t own = static_cast<int32_t>(g.call(symbols::sym_AdhocGetOwnIndex, {}));
  if (consoles > 4) fuzz_fail("more than four consoles");
  if (own < 0 || own > 3) fuzz_fail("this console's index outside 0-3");
}

}  // namespace

// The first byte picks mode 1 to 3 and the rest feeds up to 48 events. Setup has to come before
// them, as an event without an installed handler fails the run.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  StateGuest& g = guest();
  FuzzReader in{data, size};
  g.call(symbols::sym_adhoc_matching_setup, {1 + in.byte() % 3});
  for (u32 round = 0; round < kEvents && in.at < size; ++round) {
    const u32 event = in.byte() % 16;
    const Bytes mac = {2, 0, 0, 0, 0, static_cast<u8>(1 + in.byte() % 6)};
    const Bytes option = take_chunk(in, kLongestOption);
    // The option starts at 16, clear of the 6-byte MAC at 0, because the handler gets both in one
    // call.
    const u32 mac_at = g.put(0, mac), option_at = g.put(16, option);
    if (g.call(symbols::sym_adhoc_matching_event, {event, mac_at, static_cast<u32>(option.size()), option_at}) == 0) {
      fuzz_fail("the start installed no handler");
    }
    // Checking after each event, not once at the end, ties a failure to the event that caused it.
    check(g);
  }
  return 0;
}
