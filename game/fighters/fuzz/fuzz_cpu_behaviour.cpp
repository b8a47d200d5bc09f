// Bytes as a computer player's behaviour in its fighter's package: the modifier block, the
// candidate list, the move table and an input sequence in the package's data block, with both
// fighters' status words, actions and positions fuzzed: 120 frames of the situation pass, the
// plan commit and step, reactions, the sequence, every query, gate and geometry question and
// the awareness lists (cpu_fuzz_run.h). The guest never stops with an error and every frame
// ends within the call's instruction budget.
#include <cstdlib>
#include <exception>

#include "cpu_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static fighters_fuzz::CpuFuzz fuzz;
  try {
    fighters_test::u32 answers = 0;
    fuzz.run(data, size, answers);
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
