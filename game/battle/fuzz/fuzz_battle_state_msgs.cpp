// Fuzzed battle-state messages of wireless play through the recompiled battle rules (battle_state_msgs_input.h).
#include <cstddef>
#include <cstdint>

#include "battle_state_msgs_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return battle_fuzz_input<battle_state_msgs_fuzz::set_up, battle_state_msgs_fuzz::input>(data, size);
}
