// Walks a display list made of the input's words with a lowered command limit: the stall
// offset and the callback slot come from the input's first bytes. Callbacks return at once
// (as a handler that does nothing would), so the walk goes on past them a few times.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_state.h"

namespace {

using kelprun::u32;

constexpr u32 kListAddress = 0x08100000;
constexpr u32 kCallbackBlock = 0x08000100;
constexpr std::size_t kMaxWords = 4096;
constexpr kelprun::u64 kLimit = 20000;
constexpr int kCallbackReturns = 8;

kelprun::Runtime& runtime() {
  static kelprun::Runtime* rt = [] {
    auto* r = new kelprun::Runtime(0x2000000);
    talvok::install_ge(*r);
    return r;
  }();
  return *rt;
}

void call(kelprun::Runtime& rt, u32 nid, u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
  rt.context.a0() = a0;
  rt.context.a1() = a1;
  rt.context.a2() = a2;
  rt.context.a3() = a3;
  (*rt.hle_table.find("sceGe_user", nid)->handler)(rt, rt.context);
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  kelprun::Runtime& rt = runtime();
  rt.clear_stop();
  talvok::reset_kernel();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();

  const u32 stall_word = data[0] | data[1] << 8;  // stall offset in words, 0: none
  const u32 slot = data[2] % 18;                  // 16 and 17: no callbacks
  const std::size_t words = std::min((size - 4) / 4, kMaxWords);
  std::vector<kelprun::u8> list(words * 4);
  if (!list.empty()) std::memcpy(list.data(), data + 4, list.size());
  rt.memory.copy_in(kListAddress, list);

  const u32 block[4] = {0x08900000, 0x11, data[3] & 1 ? 0x08900100u : 0u, 0x22};
  rt.memory.copy_in(kCallbackBlock, {reinterpret_cast<const kelprun::u8*>(block), sizeof block});
  call(rt, 0xA4FC06A4, kCallbackBlock);
  // Enqueued stalled at its start, then walked with the lowered limit.
  call(rt, 0xAB49E76A, kListAddress, kListAddress, slot == 16 ? 0xFFFFFFFF : slot);
  check(rt.context.v0() == 0);
  talvok::GeState& ge = talvok::ge_state();
  ge.lists[0].stall = stall_word == 0 ? 0 : kListAddress + 4 * stall_word;

  talvok::GeWalkOptions options;
  options.command_limit = kLimit;
  options.host_span = (data[3] & 2) == 0;
  for (int round = 0; round <= kCallbackReturns && !rt.stopped(); ++round) {
    talvok::run_ge_lists(rt, rt.context, true, options);
    if (ge.queue.empty() || ge.lists[ge.queue.front()].handler_running == 0) break;
    // The callback returns: as its continuation does, with the lowered limit.
    talvok::GeList& front = ge.lists[ge.queue.front()];
    front.handler_running = 0;
    if (front.status == talvok::kGeListCompleted) ge.queue.pop_front();
    talvok::reset_kernel();
  }
  check(ge.commands_walked <= kLimit * (kCallbackReturns + 1));
  for (const talvok::GeList& l : ge.lists) check(l.call_depth <= talvok::kGeCallDepth && l.status <= 3);

  rt.memory.zero(kListAddress, list.size());
  return 0;
}
