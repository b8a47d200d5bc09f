#pragma once
#include <vector>

#include "glyphs.h"
#include "kelprun/types.h"

namespace talvok::demo {

// The text manager's font pack: one 256 x 256 page, 8-bit indexed, of 17 x 17 cells, each
// glyph at its code's cell twice its size with a shadow a pixel down and right.
std::vector<kelprun::u8> font_pack(const GlyphTable& glyphs);

}  // namespace talvok::demo
