#pragma once
#include "talvok/font/pgf_font.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The game's 24-byte glyph image record in guest memory.
struct GlyphImage {
  u32 pixel_format = 0;  // 0: 4 bits a pixel (even x in the low nibble), 2: 8 bits
  i32 x = 0;             // 26.6
  i32 y = 0;             // 26.6
  u32 buffer_width = 0;
  u32 buffer_height = 0;
  u32 bytes_per_line = 0;
  u32 buffer = 0;
};
inline constexpr u32 kGlyphImageBytes = 24;

// The record at `address`, which must lie in guest memory.
GlyphImage read_glyph_image(const kelprun::Runtime& runtime, u32 address);

struct GlyphClip {
  i32 x = 0;
  i32 y = 0;
  i32 width = 0;
  i32 height = 0;
};

// Adds the glyph of `code` (or the alternate's, -1 for none) into the image's buffer inside
// the clip, spread over two columns at a fractional x; every pixel saturates. Only pixels
// inside the buffer whose byte lies in guest memory are touched.
void render_glyph(const PgfFont& font, kelprun::Runtime& runtime, const GlyphImage& image,
                  GlyphClip clip, u32 code, i32 alternate);

}  // namespace talvok
