// Reading PGF files: the header's limits, the bit-packed maps and the glyph records.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "support/pgf_builder.h"
#include "talvok/font/pgf_font.h"

namespace talvok {
namespace {

using test_support::build_pgf;
using test_support::PgfGlyphSpec;
using test_support::PgfLayout;
using test_support::PgfRunForm;
using test_support::PgfSpec;
using test_support::pgf_glyph;

// A view, not a copy: the string must outlive its use. A temporary passed straight into a parse
// call lives until that call's full expression ends.
std::span<const u8> bytes_of(const std::string& file) {
  return {reinterpret_cast<const u8*>(file.data()), file.size()};
}

// Callers often pass a temporary file and decode bitmaps later, so the font has to hold its own
// copy of the glyph data. The font comes back even when the validity check fails.
PgfFont parsed(const std::string& file, bool expect_valid = true) {
  PgfFont font;
  EXPECT_EQ(parse_pgf(font, bytes_of(file)), expect_valid);
  return font;
}

TEST(ReadBits, FieldsAcrossWordsAndPastTheEnd) {
  // Two little-endian words, 0x12345678 and 0x9ABCDEF0. From bit 4, the first word gives 0x1234567
  // and the second's low four bits, 0, become the top digit. Cut to 32 bits, position 1 << 40
  // would become 0 and return the first word instead of 0.
  const std::vector<u8> data = {0x78, 0x56, 0x34, 0x12, 0xF0, 0xDE, 0xBC, 0x9A};
  EXPECT_EQ(read_bits(data, 0, 32), 0x12345678u);
  EXPECT_EQ(read_bits(data, 4, 32), 0x01234567u);  // high bits from the next word
  EXPECT_EQ(read_bits(data, 28, 8), 0x01u);
  EXPECT_EQ(read_bits(data, 36, 32), 0x09ABCDEFu);  // past the end reads 0
  EXPECT_EQ(read_bits(data, 64, 32), 0u);
  EXPECT_EQ(read_bits(data, u64{1} << 40, 32), 0u);  // a position beyond 32 bits
}

TEST(ParsePgf, SampleFontGlyphsDecodeToTheirBitmapsInBothRevisions) {
  for (const u32 revision : {2u, 3u}) {
    PgfSpec spec = test_support::sample_pgf_spec();
    spec.revision = revision;
    // Nonzero lengths give these optional sections room in the file, so a wrong section size would
    // shift what is read after them. Five entries of 9 bits make 45 bits, which does not end on a
    // word boundary.
    spec.compressed_map_lengths[0] = 3;
    spec.compressed_map_lengths[1] = 2;
    spec.shadow_map_length = 5;
    spec.shadow_map_bits = 9;
    spec.tables[3] = {{64, 0}, {128, 0}};
    const PgfFont font = parsed(build_pgf(spec));
    EXPECT_EQ(font.revision, revision);
    EXPECT_EQ(font.font_name, "Builder Sans");
    EXPECT_EQ(font.glyph_count, spec.glyphs.size());
    EXPECT_EQ(font.first_glyph, u32{'A'});
    EXPECT_EQ(font.maxima.ascender, 6 * 64);
    EXPECT_EQ(font.maxima.size_v, 6 * 64);
    EXPECT_EQ(font.tables[3].size(), 2u);
    for (const PgfGlyphSpec& g : spec.glyphs) {
      // The alternate is -1, so a failed lookup cannot be hidden by another glyph. ASSERT stops
      // the test before the null pointer would be used.
      const PgfGlyph* glyph = find_glyph(font, g.code, -1);
      ASSERT_NE(glyph, nullptr) << g.code;
      EXPECT_EQ(glyph->width, g.width);
      EXPECT_EQ(glyph->top, g.top);
      EXPECT_EQ(glyph->advance_h, g.advance.first);
      EXPECT_EQ(decode_glyph_bitmap(font, *glyph), g.pixels) << "code " << g.code;
    }
  }
}

// Every count a run or a literal group can have, in each coding and orientation.
TEST(ParsePgf, EveryRunFormAndOrientationDecodes) {
  std::vector<u8> pixels;
  // Runs of 1 to 8 make 36 pixels. The 12 literals that follow cycle through 15, 14, 13, so no two
  // neighbours are equal, and zeros fill the last 12 of the 10 by 6 bitmap.
  for (u8 run = 1; run <= 8; ++run) pixels.insert(pixels.end(), run, run);  // runs of 1..8
  for (u8 v = 0; v < 12; ++v) pixels.push_back(static_cast<u8>(15 - v % 3));  // literals
  pixels.resize(60, 0);
  for (const PgfRunForm form : {PgfRunForm::mixed, PgfRunForm::runs, PgfRunForm::literals}) {
    // Both orientations are compared with the same pixels, so the decoder must bring the two
    // storage orders back to one.
    for (const u32 orientation : {1u, 2u}) {
      PgfGlyphSpec g;
      g.code = 0x30;
      g.width = 10;
      g.height = 6;
      g.orientation = orientation;
      g.pixels = pixels;
      g.form = form;
      PgfSpec spec;
      spec.glyphs = {g};
      const PgfFont font = parsed(build_pgf(spec));
      ASSERT_EQ(font.glyphs.size(), 1u);
      EXPECT_EQ(decode_glyph_bitmap(font, font.glyphs[0]), pixels)
          << "form " << static_cast<int>(form) << " orientation " << orientation;
    }
  }
}

// The first glyph has pixels but an orientation other than 1 or 2; the second has no pixels. Both
// keep their records in a valid font and decode to an empty bitmap.
TEST(ParsePgf, OtherOrientationsAndEmptyGlyphsHaveNoBitmap) {
  PgfSpec spec;
  PgfGlyphSpec g = pgf_glyph('x', {"ff", "ff"});
  g.orientation = 3;
  spec.glyphs = {g, pgf_glyph('y', {})};
  const PgfFont font = parsed(build_pgf(spec));
  EXPECT_TRUE(decode_glyph_bitmap(font, font.glyphs[0]).empty());
  EXPECT_TRUE(decode_glyph_bitmap(font, font.glyphs[1]).empty());
}

TEST(ParsePgf, NegativeLeftAndTopAndInlineShadowFields) {
  PgfSpec spec;
  // Left and top are signed bit fields. Without sign extension -3 and -64 would come back as
  // positive numbers.
  PgfGlyphSpec g = pgf_glyph('q', {"f."}, -3, -64);
  g.shadow_flags = 0x5B;
  g.shadow_id = 0x1A5;
  spec.glyphs = {g};
  const PgfFont font = parsed(build_pgf(spec));
  EXPECT_EQ(font.glyphs[0].left, -3);
  EXPECT_EQ(font.glyphs[0].top, -64);
  EXPECT_EQ(font.glyphs[0].shadow_flags, 0x5Bu);
  EXPECT_EQ(font.glyphs[0].shadow_id, 0x1A5u);
}

struct MetricCase {
  const char* font_name;
  u8 index;
  i32 dimension_h, x_adjust_h, y_adjust_v, advance_h;
};

// Table indexes: entries as stored, past the table 0, and index 0 from the bitmap for the
// fonts that mean it so.
TEST(ParsePgf, MetricTableIndexes) {
  // Table entries are horizontal and vertical pairs, so y_adjust_v expects the second number, 34
  // or 334. Where index 0 means the bitmap, its width 3, left -2 and top 4 are scaled by 64 to
  // 192, -128 and 256, while the advance still comes from the table as 44.
  const MetricCase cases[] = {
      {"Builder Sans", 0, 11, 22, 34, 44},
      {"Builder Sans", 1, 111, 222, 334, 444},
      {"Builder Sans", 2, 0, 0, 0, 0},
      {"Liberation Sans", 0, 3 * 64, -2 * 64, 4 * 64, 44},
      {"Microsoft YaHei", 0, 3 * 64, -2 * 64, 4 * 64, 44},
      {"Liberation Sans", 1, 111, 222, 334, 444},
  };
  for (const MetricCase& c : cases) {
    PgfSpec spec;
    spec.font_name = c.font_name;
    spec.tables[0] = {{11, 12}, {111, 112}};
    spec.tables[1] = {{22, 23}, {222, 223}};
    spec.tables[2] = {{33, 34}, {333, 334}};
    spec.tables[3] = {{44, 45}, {444, 445}};
    PgfGlyphSpec g = pgf_glyph('m', {"fff", "fff"}, -2, 4);
    // One index serves all four tables, so each case checks every lookup. Index 2 is the first one
    // past the two entries.
    g.dimension_index = g.x_adjust_index = g.y_adjust_index = g.advance_index = c.index;
    spec.glyphs = {g};
    const PgfFont font = parsed(build_pgf(spec));
    const PgfGlyph& glyph = font.glyphs[0];
    const std::string what = std::string(c.font_name) + " index " + std::to_string(c.index);
    EXPECT_EQ(glyph.dimension_h, c.dimension_h) << what;
    EXPECT_EQ(glyph.x_adjust_h, c.x_adjust_h) << what;
    EXPECT_EQ(glyph.y_adjust_v, c.y_adjust_v) << what;
    EXPECT_EQ(glyph.advance_h, c.advance_h) << what;
  }
}

// spoil changes the spec, not the built bytes; the layout gives it section offsets in the
// unspoiled file.
struct MalformedCase {
  const char* name;
  std::function<void(PgfSpec&, const PgfLayout&)> spoil;
};

TEST(ParsePgf, MalformedFilesAreNotValid) {
  // A poke is a file offset, a value and, where given, a size in bytes. The shadow map case with
  // bits 0 also sets a length of 4, since a zero bit width matters only when there are entries to
  // read.
  const MalformedCase cases[] = {
      {"391 bytes", [](PgfSpec& s, const PgfLayout&) { s.cut_to = 391; }},
      {"revision 3 header cut", [](PgfSpec& s, const PgfLayout&) { s.revision = 3; s.cut_to = 400; }},
      {"no glyph data", [](PgfSpec& s, const PgfLayout& l) { s.cut_to = l.glyph_data; }},
      {"glyph count above the limit", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({20, 0x100001}); }},
      {"char map length above the limit", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({16, 0x100001}); }},
      {"shadow map length above the limit", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({364, 0x10001}); }},
      {"char map bits 0", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({24, 0}); }},
      {"char pointer bits 0", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({28, 0}); }},
      {"shadow map bits 0", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({364, 4}); }},
      {"char map bits 33", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({24, 33}); }},
      {"char pointer bits 0xFFFFFFFF", [](PgfSpec& s, const PgfLayout&) { s.pokes.push_back({28, 0xFFFFFFFF}); }},
      {"char pointers past the end", [](PgfSpec& s, const PgfLayout&) {
         // 0x100000 is the largest count allowed, so the count check passes. At 32 bits each the
         // pointers need 4 MiB, far more than the file has, and the size check must refuse it.
         s.pokes.push_back({20, 0x100000});
         s.pokes.push_back({28, 32});
       }},
      {"char map past the end", [](PgfSpec& s, const PgfLayout&) {
         // As above for the char map: length and bit width are each within limits, and their
         // product is what runs past the end.
         s.pokes.push_back({16, 0x100000});
         s.pokes.push_back({24, 32});
       }},
      {"tables past the end", [](PgfSpec& s, const PgfLayout&) {
         for (std::size_t t = 0; t < 4; ++t) s.pokes.push_back({258 + t, 255, 1});
       }},
      {"compressed maps past the end", [](PgfSpec& s, const PgfLayout&) {
         // These length fields lie beyond the shorter header, so the file must be of revision 3
         // for them to be read.
         s.revision = 3;
         s.pokes.push_back({396, 0xFFFF, 2});
         s.pokes.push_back({404, 0xFFFF, 2});
       }},
  };
  for (const MalformedCase& c : cases) {
    PgfSpec spec = test_support::sample_pgf_spec();
    PgfLayout layout;
    // Built once for the offsets, then again after spoiling. Cutting at glyph_data leaves a file
    // that ends exactly where the glyph data would begin.
    build_pgf(spec, &layout);
    c.spoil(spec, layout);
    PgfFont font;
    EXPECT_FALSE(parse_pgf(font, bytes_of(build_pgf(spec)))) << c.name;
    EXPECT_FALSE(font.valid) << c.name;
  }
}

// A pointer whose bit offset needs more than 32 bits must not wrap round to the data's start,
// and a glyph header too near the data's end is not read.
TEST(ParsePgf, GlyphPointersPastTheDataLeaveEmptyRecords) {
  // Pointers count 32-bit words. 0x08000000 * 32 is 2^32, which in 32 bits would wrap to 0 and
  // read the first glyph's header. 0x07FFFFF0 * 32 is 0xFFFFFE00, which fits, but adding the 1024
  // bits of room would wrap to 0x200, so the bounds check needs 64 bits as well.
  for (const u32 pointer : {0x08000000u, 0xFFFFFFFFu, 0x07FFFFF0u}) {
    PgfSpec spec = test_support::sample_pgf_spec();
    // Full 32-bit pointers let the poke below replace one entry exactly: glyph 1's pointer is 4
    // bytes into the array. The width has to be set before the layout is built.
    spec.char_pointer_bits = 32;
    PgfLayout layout;
    build_pgf(spec, &layout);
    spec.pokes.push_back({layout.char_pointers + 4, pointer});  // glyph 1 ('B')
    const PgfFont font = parsed(build_pgf(spec));
    // A bad pointer costs one glyph, not the font: the parse still succeeds, and glyph 0 keeps its
    // width.
    EXPECT_EQ(font.glyphs[1].width, 0u) << pointer;
    EXPECT_EQ(font.glyphs[1].advance_h, 0) << pointer;
    EXPECT_EQ(font.glyphs[0].width, 4u);
  }
  PgfSpec near_end = test_support::sample_pgf_spec();
  near_end.tail_bytes = 127;
  const PgfFont font = parsed(build_pgf(near_end));
  EXPECT_EQ(font.glyphs.back().advance_h, 0);  // U+3000's header lies in the last 1024 bits
  EXPECT_EQ(font.glyphs[0].width, 4u);
}

// expected_glyph is an index into the font's glyphs, not a character code.
struct LookupCase {
  const char* name;
  u32 code;
  i32 alternate;
  i32 expected_glyph;  // -1: none
};

TEST(FindGlyph, AroundTheFirstGlyphHolesAndTheMapsEnd) {
  PgfSpec spec;
  for (const u32 code : {0x40u, 0x41u, 0x60u, 0x61u}) spec.glyphs.push_back(pgf_glyph(code, {"f"}));
  // Offsets count from 0x40. 0x43 is offset 3, past the map, so it is taken as glyph index 3, the
  // one built for 0x61. 0x44 gives index 4, which equals the glyph count, so there is none.
  spec.char_map_length = 3;  // 0x40, 0x41 and a hole at 0x42; 0x43 on lies past the map
  const PgfFont font = parsed(build_pgf(spec));
  const LookupCase cases[] = {
      {"first glyph", 0x40, -1, 0},
      {"in the map", 0x41, -1, 1},
      {"below the first glyph, even with an alternate", 0x3F, 0x40, -1},
      {"a hole in the map", 0x42, -1, -1},
      {"a hole takes the alternate", 0x42, 0x41, 1},
      {"a hole whose alternate is below the first glyph", 0x42, 0x10, -1},
      {"past the map's end the offset is the index", 0x43, -1, 3},
      {"past the map and the glyphs", 0x44, -1, -1},
      {"past everything takes the alternate", 0x44, 0x40, 0},
  };
  for (const LookupCase& c : cases) {
    const PgfGlyph* glyph = find_glyph(font, c.code, c.alternate);
    if (c.expected_glyph < 0) {
      EXPECT_EQ(glyph, nullptr) << c.name;
    } else {
      // Compares addresses: the result points into font.glyphs and is good only while that font
      // stays in place.
      EXPECT_EQ(glyph, &font.glyphs[static_cast<std::size_t>(c.expected_glyph)]) << c.name;
    }
  }
}

TEST(GlyphCharInfo, MetricsFromTheGlyphRecordAndZerosWithoutAGlyph) {
  PgfSpec spec;
  PgfGlyphSpec g = pgf_glyph('A', {"fff", "fff"}, -1, 7);
  // The two numbers of each pair differ so that a swapped axis shows. The ascender is the
  // horizontal y adjust, 448, and the descender is that minus the height, 448 - 300 = 148.
  g.dimension = {200, 300};
  g.x_adjust = {-64, 50};
  g.y_adjust = {448, 60};
  g.advance = {256, 512};
  g.shadow_flags = 0x21;
  g.shadow_id = 7;
  spec.glyphs = {g};
  const PgfFont font = parsed(build_pgf(spec));
  const CharInfo info = glyph_char_info(font, 'A', -1);
  EXPECT_EQ(info.bitmap_width, 3u);
  EXPECT_EQ(info.bitmap_height, 2u);
  EXPECT_EQ(info.bitmap_left, -1);
  EXPECT_EQ(info.bitmap_top, 7);
  EXPECT_EQ(info.width, 200);
  EXPECT_EQ(info.height, 300);
  EXPECT_EQ(info.ascender, 448);
  EXPECT_EQ(info.descender, 448 - 300);
  EXPECT_EQ(info.bearing_h_x, -64);
  EXPECT_EQ(info.bearing_h_y, 448);
  EXPECT_EQ(info.bearing_v_x, 50);
  EXPECT_EQ(info.bearing_v_y, 60);
  EXPECT_EQ(info.advance_h, 256);
  EXPECT_EQ(info.advance_v, 512);
  EXPECT_EQ(info.shadow_flags, 0x21);
  EXPECT_EQ(info.shadow_id, 7);
  // '@' is one below the first glyph, so the alternate is not tried although 'A' exists, and the
  // metrics stay zero.
  const CharInfo none = glyph_char_info(font, '@', 'A');
  EXPECT_EQ(none.bitmap_width, 0u);
  EXPECT_EQ(none.advance_h, 0);
}

}  // namespace
}  // namespace talvok
