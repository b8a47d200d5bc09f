// Effect scripts on fuzzed bytes: a program assembled from the input (guest/script_fuzz.cpp,
// script_fuzz_run.h) runs 60 frames bound to a writer-made model, then everything is killed.
// A guest stop (an access outside memory, the dispatch cap, a failed heap check), a script
// pool not full again, the animator pool not whole or a heap block kept is a finding.
#include <cstdlib>
#include <span>

#include "script_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static effect_fuzz::ScriptFuzz fuzz(false);
  if (size > 4096) return 0;
  const effect_fuzz::FuzzInput input = effect_fuzz::fuzz_input(std::span<const kelprun::u8>(data, size));
  kelprun::u32 findings = 0;
  if (!fuzz.run(input, findings) || findings != 0) std::abort();
  return 0;
}
