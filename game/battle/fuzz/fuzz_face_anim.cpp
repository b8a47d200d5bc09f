// Fuzzed face resources through the recompiled battle rules (face_anim_input.h).
#include <cstddef>
#include <cstdint>

#include "face_anim_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return battle_fuzz_input<face_anim_fuzz::set_up, face_anim_fuzz::input>(data, size);
}
