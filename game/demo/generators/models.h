#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::demo {

// A fighter's body model: the fighter skeleton and a skin of boxes over it (trunk, head,
// arms hanging, legs), facing +z, about 1.8 high; the trunk, legs and fists in `body`, the
// arms, head, belt and feet in `trim` (0xAABBGGRR); the band across the eyes wears the first
// eye sheet of face_sheets.h, and the model carries all of the fighter's face sheets.
std::vector<kelprun::u8> fighter_model(kelprun::u32 body, kelprun::u32 trim);
// The fighters' motion bank: 0 standing in guard (looped), 1 walking (looped), 2 a right
// punch, 3 reeling from a hit, 4 falling down and lying there.
std::vector<kelprun::u8> fighter_motions();
// The stage's model: a square floor 40 wide centred on the origin, a ring 12 wide marked
// on it in the second colour.
std::vector<kelprun::u8> stage_model(kelprun::u32 floor, kelprun::u32 ring);
// The stage's ground: the same square as two triangles of one part "floor".
std::vector<kelprun::u8> stage_ground();

}  // namespace talvok::demo
