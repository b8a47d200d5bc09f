#pragma once
#include <vector>

#include "glyphs.h"
#include "kelprun/types.h"

namespace talvok::demo {

// The common 2D pictures (texture slot 1 from the start of every main loop): image 0 the
// title's logo, 256 x 64, the game's name in large letters on a slanted red band; images 1-4
// the select's portraits, 80 x 80, of the first four characters.
std::vector<kelprun::u8> common_pictures(const GlyphTable& glyphs);

}  // namespace talvok::demo
