// Effect objects on fuzzed bytes: the kinds, their blocks, two bone matrices and the kill
// signals come from the input; the guest spawns them, runs 90 frames with their draw passes
// into a small list and ends everything (objects_fuzz_run.h). A guest stop (an access outside
// memory, the dispatch cap, a failed heap check), a pool not full again or a heap block kept is
// a finding.
#include <cstdlib>
#include <span>

#include "objects_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static effect_test::ObjectsFuzz fuzz(false);
  if (size > 4096) return 0;
  kelprun::u32 findings = 0;
  if (!fuzz.run(std::span<const kelprun::u8>(data, size), findings) || findings != 0) std::abort();
  return 0;
}
