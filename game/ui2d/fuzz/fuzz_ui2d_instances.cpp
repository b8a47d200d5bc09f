// The 2D script instances from fuzzed bytes (the slots' entry tables, creations, kill words and
// handler words, stops and slot changes) for eight frames over a fixed slot program: the
// guest never stops (a memory error or the dispatch cap), writes only inside the instance
// records (the guest's own checks of the heap, fences, program, tables and lists) and the
// heap gets every block back.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui2d_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kMaxInput = 0x1000;
constexpr u32 kInputAt = GuestCall::kInput + 0x40000;
constexpr u32 kFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g);
  if (size == 0 || size > kMaxInput) return 0;
  start.restore();
  g.guest().runtime().memory.copy_in(kInputAt, std::vector<kelprun::u8>(data, data + size));
  try {
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    const auto finding = static_cast<int32_t>(g.call(
        symbols::sym_ui2d_fuzz_instances, {kInputAt, static_cast<u32>(size), kFrames, ui2d_test::kFuzzHeapBytes}));
    if (finding != 0) {
      std::fprintf(stderr, "instance check %d failed\n", finding);
      std::abort();
    }
    if (g.call(symbols::sym_ui2d_heap_used, {}) != heap) std::abort();
  } catch (const std::exception& stopped) {
    std::fprintf(stderr, "%s\n", stopped.what());
    std::abort();
  }
  return 0;
}
