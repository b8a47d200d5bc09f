#pragma once
#include "kelprun/types.h"

namespace talvok::overlay_lanes {

using kelprun::u32;
using kelprun::u64;

// Eight words as one vector: code that works on every lane alike gets the machine's vector
// instructions from the compiler (and plain instructions where it has none). Vectors are passed
// by reference, so no call depends on the vector registers the machine has.
constexpr u64 kLanes = 8;
typedef u32 Lanes __attribute__((vector_size(4 * kLanes)));

// floor(x / 255) in each 16-bit half of every lane, exact for halves up to 65,407.
inline void halves_div255(Lanes& x) { x = (x + (x >> 8 & 0x00FF00FF) + 0x00010001) >> 8 & 0x00FF00FF; }

}  // namespace talvok::overlay_lanes
