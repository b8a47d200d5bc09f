#pragma once
// Words of the battle state the ad hoc tests set and read: the round flags, and the word of
// no player.
#include "kelprun/types.h"

namespace adhoc_state {

constexpr kelprun::u32 kRoundFlags = 32;
constexpr kelprun::u32 kNone = 0xFFFFFFFF;

}  // namespace adhoc_state
