// Fuzzed mode-3 rules through the recompiled battle rules (mode3_rules_input.h).
#include <cstddef>
#include <cstdint>

#include "mode3_rules_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return battle_fuzz_input<mode3_rules_fuzz::set_up, mode3_rules_fuzz::input>(data, size);
}
