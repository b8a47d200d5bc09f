// Shooting-scene records from fuzzed bytes (game, player, actors and items with any modes,
// counters, flags and floats; matrix pointers kept in a scratch block) run for 5 frames of
// every step: the guest never stops and the heap gets every block back.
#include "ui2d_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest g;
  static ui2d_fuzz::ScnStart start = ui2d_fuzz::scn_start(g);
  ui2d_fuzz::scn_input(g, start, data, size);
  return 0;
}
