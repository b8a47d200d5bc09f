#pragma once
// The game's words a setup image carries from the host to the joiner.
#include "kelprun/types.h"

namespace talvok {

constexpr kelprun::u32 kEntries = 0x08A4037C;
constexpr kelprun::u32 kSeed = 0x08BB5D88;

}  // namespace talvok
