// The widget and gauge kinds from fuzzed bytes (the battle state, four fighters, a ranking
// response and the parts' user words, the input repeated to fill them) for eight frames into
// a bounded list: the guest never stops, the queue stays in its buffer and the heap gets
// every block back.
#include "ui2d_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static kelprun::RamSnapshot start = ui2d_fuzz::widgets_start(g);
  ui2d_fuzz::widgets_input(g, start, data, size);
  return 0;
}
