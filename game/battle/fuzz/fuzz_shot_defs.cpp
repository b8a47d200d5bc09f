// Fuzzed shot definitions through the recompiled battle rules (shot_defs_input.h).
#include <cstddef>
#include <cstdint>

#include "shot_defs_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return battle_fuzz_input<shot_defs_fuzz::set_up, shot_defs_fuzz::input>(data, size);
}
