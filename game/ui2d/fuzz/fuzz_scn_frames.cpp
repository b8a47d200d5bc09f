// Shooting-scene records from fuzzed bytes (game, player, actors and items with any modes,
// counters, flags and floats; matrix pointers kept in a scratch block) run for 60 frames of
// every step: the guest never stops and the heap gets every block back.
#include <cstdlib>
#include <vector>

#include "ui2d_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kBytes = GuestCall::kInput + 0x20000;
constexpr u32 kScratch = GuestCall::kInput + 0x40000;
constexpr u32 kScratchBytes = 0x1000;
constexpr u32 kMaxBytes = 0x10000;
constexpr u32 kFrames = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g);
  if (size == 0 || size > kMaxBytes) return 0;
  start.restore();
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  memory.copy_in(kBytes, std::vector<kelprun::u8>(data, data + size));
  // The scratch block holds matrices of small floats.
  std::vector<kelprun::u8> scratch(kScratchBytes);
  for (u32 i = 0; i < kScratchBytes; ++i) scratch[i] = (i % 4 == 3) ? 0x3F : static_cast<kelprun::u8>(i * 7);
  memory.copy_in(kScratch, scratch);
  try {
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    const auto result = static_cast<int32_t>(
        g.call(symbols::sym_scn_fuzz_frames, {kBytes, static_cast<u32>(size), kFrames, kScratch}));
    // The listener task and the layout of the three parts stay: the scene gives its blocks back.
    if (result != 0 || g.call(symbols::sym_ui2d_heap_used, {}) != heap + 2) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
