#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::demo {

inline constexpr kelprun::u32 kIntroSoundUnitBytes = 376;

// The intro movie's sound track: `count` stereo ATRAC3plus units, silent but for units
// [rush_first, rush_last], which sound a quiet rush of noise, and its tail dying away behind. No encoder of the format being at
// hand, the units are bytes drawn from a fixed seed, each kept when libavcodec's decoder, having
// decoded the ones kept before it, turns it into what its place asks for.
std::vector<std::vector<kelprun::u8>> intro_sound_units(int count, int rush_first, int rush_last);

}  // namespace talvok::demo
