// Fuzzed stream bytes of the several-console game through the recompiled worker's poll: the
// platform (answered here) hands each link's stream the input's chunks, cut wherever the input
// says, into the receive queue whose frames go to channels 0 (session), 1 (lock-step pads) and
// 2 (battle state). No guest error; the queues' lengths stay within their 2,880 bytes; the
// fighters are never written; no player bit of the store waits without its kind pending; the
// session keeps only setups of their slot's player within the room's ranges.
#include <algorithm>
#include <cstddef>
#include <deque>

#include "adhoc_state_calls.h"
#include "kelprun/hle.h"

namespace {

using namespace adhoc_state;
using kelprun::AllegrexContext;

constexpr u32 kQueueBytes = 2880, kLongestChunk = 3000, kRounds = 48;
constexpr u32 kRecvEvent = 0x2, kWouldBlock = 0x80410709;

// What each stream (sockets 1-3) has still to hand over.
std::deque<u8> arriving[4];

void serve(kelprun::Runtime& runtime) {
  const auto answer = [](AllegrexContext& ctx, u32 value) { ctx.gpr(AllegrexContext::kV0) = value; };
  kelprun::register_hle(runtime, "sceNetAdhoc", 0x7A662D6B, [answer](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 entries = ctx.gpr(AllegrexContext::kA0), count = ctx.gpr(AllegrexContext::kA1);
    for (u32 i = 0; i < count; ++i) {
      const u32 entry = entries + 12 * i, socket = r.memory.load32(entry);
      const bool data = socket < 4 && !arriving[socket].empty();
      r.memory.store32(entry + 8, r.memory.load32(entry + 4) & (data ? kRecvEvent | 0x1 : 0x1));
    }
    answer(ctx, count);
  });
  kelprun::register_hle(runtime, "sceNetAdhoc", 0x8BEA2B3E, [answer](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 socket = ctx.gpr(AllegrexContext::kA0), buffer = ctx.gpr(AllegrexContext::kA1);
    const u32 length_at = ctx.gpr(AllegrexContext::kA2);
    std::deque<u8>& from = arriving[socket < 4 ? socket : 0];
    const u32 n = std::min<u32>(r.memory.load32(length_at), static_cast<u32>(from.size()));
    for (u32 i = 0; i < n; ++i) r.memory.store8(buffer + i, from[i]);
    from.erase(from.begin(), from.begin() + n);
    r.memory.store32(length_at, n);
    answer(ctx, n > 0 ? 0 : kWouldBlock);
  });
  // Sends take everything; closing and alerts succeed.
  for (const u32 nid : {0x4DA4C788u, 0x157E6225u, 0x4D2CE199u, 0x73BFD52Du}) {
    kelprun::register_hle(runtime, "sceNetAdhoc", nid, [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0); });
  }
}

StateGuest& guest() {
  static FuzzProgram program(4, 0, 3, serve);
  for (std::deque<u8>& d : arriving) d.clear();
  return program.fresh();
}

void check(StateGuest& g) {
  for (u32 link = 0; link < 3; ++link) {
    const u32 send_at = g.call(symbols::sym_adhoc_state_queue_length, {kStream, link});
    const int32_t received = static_cast<int32_t>(g.load(send_at - 4)), queued = static_cast<int32_t>(g.load(send_at));
    if (received < 0 || received > static_cast<int32_t>(kQueueBytes)) fuzz_fail("a receive queue's length out of range");
    if (queued < 0 || queued > static_cast<int32_t>(kQueueBytes)) fuzz_fail("a send queue's length out of range");
  }
  check_store_bits(g);
  check_session_slots(g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  StateGuest& g = guest();
  FighterWatch fighters(g);
  FuzzReader in{data, size};
  for (u32 round = 0; round < kRounds && in.at < size; ++round) {
    const u32 socket = 1 + in.byte() % 3;
    const Bytes chunk = take_chunk(in, kLongestChunk);
    arriving[socket].insert(arriving[socket].end(), chunk.begin(), chunk.end());
    g.call(symbols::sym_AdhocPtpPollData, {});
    check(g);
  }
  fighters.check();
  return 0;
}
