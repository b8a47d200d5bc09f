#pragma once
// The fighter objects the tests place in guest memory: one a slot of a match of four, and the
// two sides' fighters of a match of two.
#include "kelprun/types.h"

namespace talvok {

constexpr kelprun::u32 kFighters[4] = {0x09000000, 0x09010000, 0x09020000, 0x09030000};
constexpr kelprun::u32 kSideFighters[2] = {0x09000000, 0x09010000};

}  // namespace talvok
