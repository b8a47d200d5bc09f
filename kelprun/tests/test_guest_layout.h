#pragma once
#include "kelprun/types.h"

namespace kelprun {

// The guest memory the runtime's tests make, and where they put their code: the start of user
// memory, as the PSP loads an executable.
inline constexpr u32 k32MiB = 0x2000000;
inline constexpr u32 kBase = 0x08804000;

}  // namespace kelprun
