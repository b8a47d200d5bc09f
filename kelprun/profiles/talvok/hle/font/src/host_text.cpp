/*
 * Draws or measures UTF-8 text with a PGF font on the host side. The text is decoded to codes,
 * each code is looked up with find_glyph, and the non-zero pixels of its bitmap go to the caller's
 * plot callback while a 26.6 pen moves right. The overloads without a font argument share one copy
 * of jpn0.pgf, loaded on first use.
 */
#include "talvok/font/host_text.h"

#include <cstdio>
#include <mutex>

#include "font_file.h"
#include "talvok/font/font_service.h"

namespace talvok {

namespace {

constexpr u32 kIdeographicSpace = 0x3000;

struct HostFont {
  std::once_flag once;
  PgfFont font;
  bool usable = false;
};

HostFont& host_font_record() {
  // Process-wide: host screens on any thread share the one copy.
  static HostFont record;
  return record;
}

void load_host_font(HostFont& record) {
  bool refused = false;
  const auto bytes = read_font_file(font_dir(), "jpn0.pgf", refused);
  record.usable = bytes && !bytes->empty() && parse_pgf(record.font, *bytes);
  if (!record.usable) {
    std::printf("[font] host text: no jpn0.pgf in %s\n", font_dir().string().c_str());
  }
}

}  // namespace

const PgfFont* host_font() {
  HostFont& record = host_font_record();
  // A load that finds no usable font still uses up the flag, so the message is printed once and a
  // font folder set later has no effect here.
  std::call_once(record.once, load_host_font, std::ref(record));
  return record.usable ? &record.font : nullptr;
}

// Needs at < text.size() and moves it past the sequence. E3 81 82 gives 3, then 3 << 6 | 1, then
// 0x3042. Text cut inside a sequence gives the bits read so far.
u32 next_utf8(std::string_view text, std::size_t& at) {
  const u32 lead = static_cast<u8>(text[at++]);
  if (lead < 0x80) return lead;
  u32 extra;
  u32 code;
  if (lead >= 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else {
    return lead & 0x3F;  // a continuation byte met as a lead
  }
  for (u32 i = 0; i < extra && at < text.size(); ++i) {
    code = code << 6 | (static_cast<u8>(text[at++]) & 0x3F);
  }
  return code;
}

// Returns the width in whole pixels. An empty plot skips the bitmaps, so the same loop measures
// text without drawing it.
int draw_pgf_text(const PgfFont* font, std::string_view text, int x, int y, const PgfPlot& plot) {
  if (font == nullptr) return 0;
  const i64 ascent = (static_cast<i64>(font->maxima.ascender) + 63) / 64;
  i64 pen = 0;  // 26.6
  std::size_t at = 0;
  while (at < text.size()) {
    const u32 code = next_utf8(text, at);
    const PgfGlyph* glyph = find_glyph(*font, code, -1);
    if (glyph == nullptr) {
      // A code without a glyph draws nothing but still takes the width of an ideographic space, if
      // the font has one.
      if (font->first_glyph > kIdeographicSpace) continue;
      if (const PgfGlyph* space = find_glyph(*font, kIdeographicSpace, -1)) pen += space->advance_h;
      continue;
    }
    if (plot) {
      const std::vector<u8> pixels = decode_glyph_bitmap(*font, *glyph);
      const i64 left = x + (pen >> 6) + glyph->left;
      const i64 top = y + ascent - glyph->top;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == 0) continue;
        const i64 row = static_cast<i64>(i / glyph->width);
        const i64 column = static_cast<i64>(i % glyph->width);
        // Spreads 4-bit values over 0 to 255: 15 * 17 is 255.
        plot(static_cast<int>(left + column), static_cast<int>(top + row), pixels[i] * 17);
      }
    }
    pen += glyph->advance_h;
  }
  // Rounds up, so a pen at 65 (just over one pixel) gives 2.
  return static_cast<int>((pen + 63) >> 6);
}

int draw_pgf_text(std::string_view text, int x, int y, const PgfPlot& plot) {
  return draw_pgf_text(host_font(), text, x, y, plot);
}

int pgf_text_height(const PgfFont* font) {
  if (font == nullptr) return 16;
  const i64 height =
      (static_cast<i64>(font->maxima.ascender) - font->maxima.descender + 63) / 64;
  return static_cast<int>(std::max<i64>(height, 8));
}

int pgf_text_height() { return pgf_text_height(host_font()); }

}  // namespace talvok
