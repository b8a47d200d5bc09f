// Effect commands on fuzzed bytes: a sequence program of the effect groups and an effect
// program of opcodes 90, 21 and 22, chosen in turn by the input (commands_fuzz_run.h), run 30 frames on a
// fixture of fighters, a model and a data slot, then everything is killed. A guest stop that
// is not the script's own stop (an access outside memory, the dispatch cap, a failed heap
// check), a frame without end or an effect pool not full again is a finding.
#include <cstdlib>
#include <span>

#include "commands_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static effect_commands_fuzz::CommandsFuzz fuzz;
  if (size > 4096) return 0;
  const effect_commands_fuzz::FuzzInput input =
      effect_commands_fuzz::fuzz_input(std::span<const kelprun::u8>(data, size));
  if (fuzz.run(input).finding()) std::abort();
  return 0;
}
