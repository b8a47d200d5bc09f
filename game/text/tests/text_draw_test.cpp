// The text texture made, filled and drawn on the booted kernel with fonts from the builder:
// the glyph cache's entries and the atlas against the fixture's bitmaps, the queued quads'
// corners, texture corners, colours and modes, the frame against its golden picture (with a
// dictionary's texture drawn 1:1 by DrawVertsTex, which equals its source reduced to 5551),
// the heap's block counts across a release and a second start, and a text longer than the
// glyph cache's limit cut at the limit inside its buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game_text_draw_program_program.h"
#include "kelprun/env.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/pgf_builder.h"
#include "support/rgba_golden.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/font/font_service.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/io/disc_state.h"

namespace {

namespace symbols = recompiled_game_text_draw_program::symbols;
using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kWidth = 480, kHeight = 272;
constexpr u32 kAtlasBytes = 512 * 256;
constexpr u32 kImage = 7u << 16;
constexpr u32 kYellow = 0xFF00FFFF, kHalfCyan = 0x80FFFF00;

struct Glyph {
  u32 code;
  i32 x, y, width, height, left, top;
  bool operator==(const Glyph&) const = default;
};

struct Sprite {
  u32 layer;
  float offset[2], positions[8], uvs[8], scale[2];
  u32 colours[4], rotation, mode, image;
};

struct TextRun {
  std::vector<u32> words;
  std::vector<u8> atlas;
  std::vector<u32> rgba;  // the frame, 0xAABBGGRR with alpha 0xFF
  std::string out;
  std::string stop;
};

namespace aw = talvok::asset_writer;
constexpr u32 kPictureX = 300, kPictureY = 150, kPictureSide = 16;

// A 16 x 16 picture of 8888 colours, each channel its own ramp, alpha opaque.
std::vector<u32> picture_colours() {
  std::vector<u32> colours;
  for (u32 y = 0; y < kPictureSide; ++y) {
    for (u32 x = 0; x < kPictureSide; ++x) colours.push_back(0xFF000000u | (x * 16) | (y * 16) << 8 | ((x + y) * 8) << 16);
  }
  return colours;
}

// The pack of the dictionary "2d/p.ttd" holding that picture as "pic".
std::string picture_pack() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = kPictureSide;
  std::vector<u8> pixels(kPictureSide * kPictureSide * 4);
  const std::vector<u32> colours = picture_colours();
  std::memcpy(pixels.data(), colours.data(), pixels.size());
  plane.pixels = {pixels};
  const std::vector<u8> ttd = aw::write_ttd({{"pic", aw::write_gim({{plane, std::nullopt, {}}})}});
  return talvok::disc_writer::write_fpk({{"2d/p.ttd", std::string(ttd.begin(), ttd.end()), false}});
}

// The fonts: the Latin one has the letters, the Japanese one the ellipsis.
test_support::PgfSpec latin_font() {
  test_support::PgfSpec spec = test_support::sample_pgf_spec();
  spec.font_name = "Builder Latin";
  return spec;
}

test_support::PgfSpec japanese_font() {
  test_support::PgfSpec spec = test_support::sample_pgf_spec();
  spec.glyphs.push_back(test_support::pgf_glyph(0x2026, {"9.9.9"}, 0, 1));
  return spec;
}

// The UTF-8 texts' UCS-2 buffer of the glyph cache, private to its file: found in the
// program's symbol table.
constexpr u32 kGlyphTextBytes = 0x10000;  // the limit's characters and the terminator

kelprun::ElfSymbol glyph_text_buffer(const test_support::RecompiledProgram& program) {
  const std::vector<kelprun::ElfSymbol> symbols =
      kelprun::read_elf_symbols(kelprun::read_psp_executable(program.psp_elf));
  const auto found = std::find_if(symbols.begin(), symbols.end(), [](const kelprun::ElfSymbol& s) {
    return s.name.find("GameGlyphText") != std::string::npos;
  });
  return found != symbols.end() ? *found : kelprun::ElfSymbol{};
}

TextRun run_text(const std::filesystem::path& fonts) {
  TextRun out;
  const test_support::RecompiledProgram program = game_text_draw_program_program();
  const kelprun::ElfSymbol glyph_text = glyph_text_buffer(program);
  EXPECT_EQ(glyph_text.size, kGlyphTextBytes) << "the glyph text buffer in the symbol table";
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::close_disc_image();
    talvok::set_font_dir(fonts);
    talvok::start_font_service(runtime);
    const std::string pack = picture_pack();
    runtime.memory.copy_in(symbols::sym_text_pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(symbols::sym_text_pack_size, static_cast<u32>(pack.size()));
    runtime.memory.store32(symbols::sym_text_glyph_buffer, glyph_text.value);
    runtime.memory.store32(symbols::sym_text_glyph_buffer_size, glyph_text.size);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols::sym_text_frame_buffer));
    out.atlas.resize(kAtlasBytes);
    runtime.memory.copy_out(symbols::sym_text_atlas, out.atlas);
  };
  testing::internal::CaptureStdout();
  const test_support::RecompiledRun run = test_support::run_booted_drawing(program, install, 40000000, inspect);
  out.out = testing::internal::GetCapturedStdout();
  out.stop = run.stop_reason;
  out.words = test_support::result_words(run.result);
  return out;
}

float as_float(u32 bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Reads the result words in the program's order.
struct Reader {
  const std::vector<u32>& words;
  std::size_t at = 0;
  u32 next() { return at < words.size() ? words[at++] : 0xDEADDEAD; }
  float next_float() { return as_float(next()); }
};

std::vector<u8> expected_atlas(const std::vector<Glyph>& glyphs, const test_support::PgfSpec& latin,
                               const test_support::PgfSpec& japanese) {
  std::vector<u8> atlas(kAtlasBytes);
  for (const Glyph& g : glyphs) {
    const test_support::PgfSpec& font = g.code < 0x100 ? latin : japanese;
    for (const auto& spec : font.glyphs) {
      if (spec.code != g.code) continue;
      for (u32 r = 0; r < spec.height; ++r) {
        for (u32 c = 0; c < spec.width; ++c) {
          atlas[(g.y + r) * 512 + g.x + c] = static_cast<u8>(spec.pixels[r * spec.width + c] * 17);
        }
      }
    }
  }
  return atlas;
}

std::filesystem::path golden_path() { return std::filesystem::path(TALVOK_TEXT_GOLDENS) / "text_blits.png"; }

TEST(TextDraw, TheAtlasQuadsFrameAndHeapOfTheTextTexture) {
  test_support::TempDir dir;
  const test_support::PgfSpec latin = latin_font(), japanese = japanese_font();
  dir.write_file("jpn0.pgf", test_support::build_pgf(japanese));
  dir.write_file("ltn0.pgf", test_support::build_pgf(latin));
  const TextRun run = run_text(dir.path());
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  EXPECT_EQ(run.out.find("font_error"), std::string::npos) << run.out;
  Reader r{run.words};
  EXPECT_EQ(r.next(), 1u) << "the dictionary's picture loaded";
  EXPECT_EQ(r.next(), 55u) << "FontTextureCreate gives its value back";
  EXPECT_EQ(r.next(), 3u) << "A, B and i added, the second A found";
  EXPECT_EQ(r.next(), 0u) << "an empty text adds nothing";
  // The ellipsis first, then the text's characters side by side in row 0.
  const std::vector<Glyph> want = {
      {0x2026, 0, 0, 5, 1, 0, 1}, {'A', 5, 0, 4, 5, 0, 5}, {'B', 9, 0, 4, 5, 0, 5}, {'i', 13, 0, 1, 4, 0, 4}};
  std::vector<Glyph> glyphs(r.next());
  for (Glyph& g : glyphs) {
    g.code = r.next();
    for (i32* field : {&g.x, &g.y, &g.width, &g.height, &g.left, &g.top}) *field = static_cast<i32>(r.next());
  }
  EXPECT_EQ(glyphs, want);

  std::vector<Sprite> sprites(r.next());
  ASSERT_EQ(sprites.size(), 4u);
  for (Sprite& s : sprites) {
    s.layer = r.next();
    for (float* f : {&s.offset[0], &s.offset[1]}) *f = r.next_float();
    for (float& f : s.positions) f = r.next_float();
    for (float& f : s.uvs) f = r.next_float();
    for (float& f : s.scale) f = r.next_float();
    for (u32& c : s.colours) c = r.next();
    s.rotation = r.next() & 0xFFFF;
    s.mode = r.next();
    s.image = r.next();
  }
  struct Want {
    u32 layer;
    float x, y;
    std::vector<float> positions, uvs;
    u32 colour, mode;
  };
  // Corners (0, 17 - top) to (w, h + 17 - top), in the order left-top, left-bottom,
  // right-top, right-bottom; the scaled one times 4.
  const Want quads[] = {
      {1, 110, 50, {0, 13, 0, 17, 1, 13, 1, 17}, {13, 0, 13, 4, 14, 0, 14, 4}, kYellow, 0},
      {3, 100, 50, {0, 12, 0, 17, 4, 12, 4, 17}, {5, 0, 5, 5, 9, 0, 9, 5}, kYellow, 0},
      {3, 105, 50, {0, 12, 0, 17, 4, 12, 4, 17}, {9, 0, 9, 5, 13, 0, 13, 5}, kYellow, 0},
      {3, 100, 100, {0, 48, 0, 68, 16, 48, 16, 68}, {5, 0, 5, 5, 9, 0, 9, 5}, kHalfCyan, 0x2000},
  };
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    SCOPED_TRACE(i);
    const Sprite& s = sprites[i];
    const Want& w = quads[i];
    EXPECT_EQ(s.layer, w.layer);
    EXPECT_EQ(s.offset[0], w.x);
    EXPECT_EQ(s.offset[1], w.y);
    EXPECT_EQ(std::vector<float>(std::begin(s.positions), std::end(s.positions)), w.positions);
    EXPECT_EQ(std::vector<float>(std::begin(s.uvs), std::end(s.uvs)), w.uvs);
    EXPECT_EQ(s.scale[0], 1.0f);
    EXPECT_EQ(s.scale[1], 1.0f);
    for (const u32 c : s.colours) EXPECT_EQ(c, w.colour);
    EXPECT_EQ(s.rotation, 0u);
    EXPECT_EQ(s.mode, w.mode);
    EXPECT_EQ(s.image, kImage);
  }
  // Released, the heap is as before; made again, as after the first start.
  const u32 before = r.next(), released = r.next();
  EXPECT_EQ(released, before);
  const u32 made = r.next(), again = r.next();
  EXPECT_EQ(again, made);
  EXPECT_EQ(r.next(), before);
  // 32,766 'A's, 'B' as the last character within the limit, 64 'H's past it: A and B are
  // added, the buffer ends with B and its terminator, and nothing after it is written.
  EXPECT_EQ(r.next(), 2u) << "the glyphs added from the long text";
  EXPECT_EQ(r.next(), 1u) << "the bytes after the glyph text buffer are unchanged";
  EXPECT_EQ(r.next(), u32{'B'}) << "the limit's last character";
  EXPECT_EQ(r.next(), 0u) << "the terminator in the buffer's last character";
  EXPECT_TRUE(run.atlas == expected_atlas(want, latin, japanese)) << "the atlas differs from the fixture x 17";

  ASSERT_EQ(run.rgba.size(), kWidth * kHeight);
  // The dictionary's picture drawn 1:1 by DrawVertsTex is its source reduced to 5551.
  const std::vector<u32> colours = picture_colours();
  u32 wrong = 0;
  for (u32 y = 0; y < kPictureSide; ++y) {
    for (u32 x = 0; x < kPictureSide; ++x) {
      const u32 want = colours[y * kPictureSide + x];
      const u16 want5551 = static_cast<u16>((want & 0xFF) >> 3 | ((want >> 8) & 0xFF) >> 3 << 5 |
                                            ((want >> 16) & 0xFF) >> 3 << 10);
      const u32 got = run.rgba[(kPictureY + y) * kWidth + kPictureX + x];
      const u16 got5551 = static_cast<u16>((got & 0xFF) >> 3 | ((got >> 8) & 0xFF) >> 3 << 5 |
                                           ((got >> 16) & 0xFF) >> 3 << 10);
      if (got5551 != want5551 && wrong++ < 4) ADD_FAILURE() << "pixel " << x << ", " << y;
    }
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(test_support::rgba_golden_difference(run.rgba, kWidth, kHeight, golden_path(),
                                                 kelprun::env_value("TALVOK_WRITE_TEXT_GOLDENS"), talvok::write_png_rgba),
            "");
}

}  // namespace
