// The widget and gauge kinds from fuzzed bytes (the battle state, four fighters, a ranking
// response and the parts' user words, the input repeated to fill them) for eight frames into
// a bounded list: the guest never stops, the queue stays in its buffer and the heap gets
// every block back.
#include <cstdlib>
#include <vector>

#include "ui2d_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kMaxInput = 0x2000;
constexpr u32 kFilled = 0x1000;  // the bytes the guest reads: the input repeated to fill them
constexpr u32 kInputAt = GuestCall::kInput + 0x40000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  // The ranking atlas registered, which the name label draws over.
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g, [] { g.call(symbols::sym_ui2d_register, {0x14, 1}); });
  if (size == 0 || size > kMaxInput) return 0;
  start.restore();
  // Short inputs repeat, so that they already reach the fighters and the parts' words.
  std::vector<kelprun::u8> bytes(size > kFilled ? size : kFilled);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = data[i % size];
  g.guest().runtime().memory.copy_in(kInputAt, bytes);
  try {
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    const auto most = static_cast<int32_t>(g.call(symbols::sym_ui2d_fuzz_widgets, {kInputAt, static_cast<u32>(bytes.size()), 8}));
    if (most < 0 || most > 0x18000 || g.call(symbols::sym_ui2d_heap_used, {}) != heap) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
