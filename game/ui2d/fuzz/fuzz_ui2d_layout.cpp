// Layouts from fuzzed bytes: sixteen parts with any flags, tracks, kinds, links and sizes
// (their addresses kept in a scratch block) run for eight frames through the update and the
// three passes into a bounded list: the guest never stops, the queue stays in its buffer and
// the heap gets every block back.
#include <cstdlib>
#include <vector>

#include "ui2d_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kPartsBytes = 16 * 944;
constexpr u32 kLayoutBytes = GuestCall::kInput + 0x20000;
constexpr u32 kScratch = GuestCall::kInput + 0x30000;
constexpr u32 kScratchBytes = 0x1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g);
  if (size < 8 || size > 8 + kPartsBytes) return 0;
  start.restore();
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  // The part bytes repeat to fill all sixteen parts: short inputs already give live parts
  // with tracks and kinds instead of a layout of zeros.
  std::vector<kelprun::u8> parts(kPartsBytes, 0);
  if (size > 8) {
    for (u32 i = 0; i < kPartsBytes; ++i) parts[i] = data[8 + i % (size - 8)];
  }
  memory.copy_in(kLayoutBytes, parts);
  memory.copy_in(kScratch, std::vector<kelprun::u8>(kScratchBytes, 0));
  const u32 step = data[0] | data[1] << 8;
  const u32 paused = data[2] & 1;
  try {
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    const auto most = static_cast<int32_t>(g.call(symbols::sym_ui2d_fuzz_layout, {kLayoutBytes, 8, step, paused, kScratch}));
    if (most < 0 || most > 0x18000 || g.call(symbols::sym_ui2d_heap_used, {}) != heap) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
