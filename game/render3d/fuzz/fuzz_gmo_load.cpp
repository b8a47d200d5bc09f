// The recompiled model library on fuzzed files: load, prepare, clone, unprepare and release.
// A finding: a stopped run (dispatch cap, memory error), a broken heap, a block not given back
// or a heap left with more blocks.
#include "fuzz_run.h"
#include "gmo_guest.h"

using gmo_test::GmoGuest;
using kelprun::u32;
using kelprun::u8;

namespace {

// Larger models are refused for want of memory, which the run checks too.
constexpr u32 kHeapBytes = 512u << 10;
// Clone flags the control byte picks from: shared, animated-only, the resource cache's copy,
// and everything copied.
constexpr u32 kCloneFlags[] = {0, 2, 0x11, 0xF13};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GmoGuest guest;
  static kelprun::RamSnapshot start = set_up_once(guest, guest.guest().runtime().memory, kHeapBytes);
  return fuzz_one_input(guest, start, data, size, GmoGuest::kSlots, [](u8 control, const std::vector<u8>& file) {
    const u32 model = guest.load(file, control & 1);
    if (model != 0) {
      const u32 prepare = (control & 0x2 ? 4u : 0u) | (control & 0x4 ? 2u : 0u) | (control & 0x8 ? 8u : 0u);
      guest.prepare(model, prepare);
      const u32 clone = guest.clone(model, kCloneFlags[control >> 4 & 3]);
      if (clone != 0) guest.prepare(clone, prepare);
      guest.unprepare(model, prepare);
      guest.heap_check();
      if ((control & 0x40) != 0) {
        guest.release(model);
        if (clone != 0) guest.release(clone);
      } else {
        if (clone != 0) guest.release(clone);
        guest.release(model);
      }
    }
    guest.heap_check();
  });
}
