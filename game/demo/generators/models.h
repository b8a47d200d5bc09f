#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::demo {

// A fighter's body model: one root bone "Y" and a figure of boxes standing on it (legs,
// chest, arms raised with the fists forward, head), facing +z, about 1.7 high; the body and
// fists in `body`, the arms, head and belt in `trim` (0xAABBGGRR).
std::vector<kelprun::u8> fighter_model(kelprun::u32 body, kelprun::u32 trim);
// The stage's model: a square floor 40 wide centred on the origin, a ring 12 wide marked
// on it in the second colour.
std::vector<kelprun::u8> stage_model(kelprun::u32 floor, kelprun::u32 ring);
// The stage's ground: the same square as two triangles of one part "floor".
std::vector<kelprun::u8> stage_ground();

}  // namespace talvok::demo
