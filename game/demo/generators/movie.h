#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::demo {

// The short movie played before the title, in the game's movie file format (480 x 272, about
// 1.2 s): a ring of light bursting out of the dark violet of the title's backdrop, a light bar
// sweeping across behind it, and a fade to black. Its sound track is quiet but for a short
// rush as the ring bursts.
std::vector<kelprun::u8> intro_movie();

}  // namespace talvok::demo
