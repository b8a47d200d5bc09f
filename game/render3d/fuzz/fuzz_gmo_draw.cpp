// The recompiled model runtime on fuzzed files: load, optionally compile the meshes, update
// and draw into a bounded list, which then runs on the GE. A finding: a stopped guest run,
// a word written past the list, a list that claims words it does not hold, a block not given
// back or a heap left with more blocks.
#include <cstdlib>

#include "fuzz_run.h"
#include "gmo_draw_guest.h"

using gmo_draw_test::GmoDrawGuest;
using kelprun::u32;
using kelprun::u8;
namespace symbols = gmo_draw_test::symbols;

namespace {

constexpr u32 kHeapBytes = 512u << 10;
constexpr u32 kGuard = 0xDEADBEEF;
constexpr u32 kGuardWords = 8;
constexpr u32 kListWordsStep = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GmoDrawGuest guest;
  static kelprun::RamSnapshot start = set_up_once(guest, guest.runtime().memory, kHeapBytes);
  return fuzz_one_input(guest, start, data, size, GmoDrawGuest::kSlots, [](u8 control, const std::vector<u8>& file) {
    const u32 model = guest.load(file);
    if (model == 0) return;
    if ((control & 0x80) != 0) guest.call(symbols::sym_GmoPrepare, {model, 1});
    guest.call(symbols::sym_GmoUpdateAll, {model});
    const u32 words = (control & 0x3F) * kListWordsStep;
    for (u32 i = 0; i < kGuardWords; ++i) guest.set_word(GmoDrawGuest::kList + 4 * (words + i), kGuard);
    guest.set_word(GmoDrawGuest::kHolder, GmoDrawGuest::kList);
    guest.set_word(GmoDrawGuest::kSize, 4 * words);
    const u32 ok = guest.call(symbols::sym_GmoDrawModel, {model, GmoDrawGuest::kHolder, GmoDrawGuest::kSize,
                                                          (control & 0x40) != 0 ? 0xFFFBu : 0xFFFFu});
    for (u32 i = 0; i < kGuardWords; ++i) {
      if (guest.word(GmoDrawGuest::kList + 4 * (words + i)) != kGuard) std::abort();
    }
    const u32 written = (guest.word(GmoDrawGuest::kHolder) - GmoDrawGuest::kList) / 4;
    if (ok == 1 && written + guest.word(GmoDrawGuest::kSize) / 4 != words) std::abort();
    if (ok == 0 && written != 0) std::abort();
    if (ok == 1) guest.run_ge(GmoDrawGuest::kList, written);
    guest.call(symbols::sym_GmoUnprepare, {model, 1});
    guest.call(symbols::sym_GmoRelease, {model});
  });
}
