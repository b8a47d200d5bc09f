// Layouts from fuzzed bytes: sixteen parts with any flags, tracks, kinds, links and sizes
// (their addresses kept in a scratch block) run for eight frames through the update and the
// three passes into a bounded list: the guest never stops, the queue stays in its buffer and
// the heap gets every block back.
#include "ui2d_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g);
  ui2d_fuzz::layout_input(g, start, data, size);
  return 0;
}
