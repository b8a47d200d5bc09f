// Parses arbitrary bytes as a PGF font, then asks for every glyph's char info and draws every
// glyph into a guest buffer, in both pixel formats and at a fractional position.
#include <cstdint>
#include <cstdlib>

#include "kelprun/runtime.h"
#include "talvok/font/glyph_render.h"
#include "talvok/font/pgf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelprun::Runtime runtime(0x2000000);
  talvok::PgfFont font;
  if (!talvok::parse_pgf(font, {data, size})) return 0;
  if (font.glyphs.size() != font.glyph_count) std::abort();
  constexpr kelprun::u32 kBuffer = 0x0A000000 - 1024 * 100;
  const kelprun::u32 count = font.char_map_length + 8;
  for (kelprun::u32 k = 0; k < count && k < 4096; ++k) {
    const kelprun::u32 code = font.first_glyph + k;
    const talvok::CharInfo info = talvok::glyph_char_info(font, code, 0x5F);
    if (info.bitmap_width > 127 || info.bitmap_height > 127) std::abort();
    for (const kelprun::u32 format : {0u, 2u}) {
      // The buffer's last rows run past the end of RAM.
      const talvok::GlyphImage image{format, 0x50, -0x40, 256, 2048, 1024, kBuffer};
      talvok::render_glyph(font, runtime, image, {0, 0, -1, -1}, code, 0x5F);
    }
  }
  return 0;
}
