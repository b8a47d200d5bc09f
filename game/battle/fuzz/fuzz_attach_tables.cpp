// Fuzzed attachment tables through the recompiled battle rules (attach_tables_input.h).
#include <cstddef>
#include <cstdint>

#include "attach_tables_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return battle_fuzz_input<attach_tables_fuzz::set_up, attach_tables_fuzz::input>(data, size);
}
