/*
 * Builds small pictures, a font page and atlases in memory, packs them, and runs a booted scene
 * program over such a pack. The painting functions fill raw pixel planes, the asset writers wrap
 * these as pictures, and the pack functions name them as files inside one string. run_scene copies
 * that string into guest memory through a hook and takes the frame out through a second one. The
 * frame then goes to golden_difference, which compares it with a stored picture. Pixels come from
 * integer formulas alone, so repeated runs draw from the same bytes.
 */
#include "ui2d_scene_run.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/booted_drawing.h"
#include "support/pgf_builder.h"
#include "support/rgba_golden.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/io/disc_state.h"

namespace ui2d_scene {

namespace aw = talvok::asset_writer;

std::vector<u8> picture_ttd() {
  constexpr u32 kPictureWidth = 32, kPictureHeight = 16;
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = kPictureWidth;
  plane.height = kPictureHeight;
  std::vector<u8> pixels;
  for (u32 y = 0; y < kPictureHeight; ++y) {
    for (u32 x = 0; x < kPictureWidth; ++x) {
      const bool edge = x < 3;
      // Past the edge the products stay within a byte: red reaches 31 * 8 = 248 and blue 15 * 16 =
      // 240, so the casts drop nothing.
      pixels.insert(pixels.end(), {static_cast<u8>(edge ? 255 : x * 8), static_cast<u8>(edge ? 255 : 64),
                                   static_cast<u8>(edge ? 255 : y * 16), 255});
    }
  }
  plane.pixels = {pixels};
  return aw::write_ttd({{"pic", aw::write_gim({{plane, std::nullopt, {}}})}});
}

namespace {

// The font's first page, 8-bit indexed: 17 x 17 cells of 256 / 17 pixels; each glyph a
// frame with a stripe pattern of its own in its own colour, transparent (index 0) between.
std::vector<u8> font_page_ttd() {
  constexpr u32 kSide = 256, kCells = 17;
  aw::GimPlane plane;
  plane.format = 5;
  plane.width = kSide;
  plane.height = kSide;
  std::vector<u8> pixels;
  for (u32 y = 0; y < kSide; ++y) {
    for (u32 x = 0; x < kSide; ++x) {
      // 256 does not divide by 17, so cells are 15 or 16 pixels wide: x = 15 gives 255 / 256 = 0
      // and x = 16 gives 272 / 256 = 1.
      const u32 cx = x * kCells / kSide, cy = y * kCells / kSide, g = cy * kCells + cx;
      // The cell's first pixel is cx * 256 / 17 rounded up, the inverse of the division above, so
      // the unsigned difference cannot wrap. Cell 2 starts at 528 / 17 = 31, and x = 31 is the
      // first pixel that maps to it.
      const u32 ix = x - (cx * kSide + kCells - 1) / kCells, iy = y - (cy * kSide + kCells - 1) / kCells;
      // Ink stays in the first 14 x 14 pixels, which leaves a blank column and row even in a
      // 15-pixel cell. The left column and the bottom row are solid; adding g shifts the diagonal
      // stripes from one glyph to the next.
      const bool ink = ix < 14 && iy < 14 && (ix == 0 || iy == 13 || (ix + iy + g) % 4 == 0);
      // The 289 cells outnumber the 255 inked entries, so the index wraps: glyph 254 takes 255 and
      // glyph 255 takes 1 again, which keeps ink off the transparent 0.
      pixels.push_back(static_cast<u8>(ink ? 1 + g % 255 : 0));
    }
  }
  plane.pixels = {pixels};
  aw::GimPlane palette;
  palette.format = 3;
  palette.width = 256;
  std::vector<u8> colours;
  for (u32 i = 0; i < 256; ++i) {
    // The remainders bind before the sums, so red stays in 80..255 and green in 128..255, bright
    // enough to see. Entry 5 is (80 + 9, 255 - 55, 9) = (89, 200, 9).
    colours.insert(colours.end(), {static_cast<u8>(80 + i * 37 % 176), static_cast<u8>(255 - i * 11 % 128),
                                   static_cast<u8>(i * 53 % 256), static_cast<u8>(i == 0 ? 0 : 255)});
  }
  palette.pixels = {colours};
  return aw::write_ttd({{"page0", aw::write_gim({{plane, palette, {}}})}});
}

// A `width` x `height` atlas in a 16 x 16 grid of regions, region (i, j) palette index
// 16 j + i: red rising across, green down, blue falling across, so that cells differ.
std::vector<u8> painted_gim(u32 width, u32 height) {
  aw::GimPlane plane;
  plane.format = 5;
  plane.width = static_cast<kelprun::u16>(width);
  plane.height = static_cast<kelprun::u16>(height);
  std::vector<u8> pixels;
  for (u32 y = 0; y < height; ++y) {
    // Multiplying before dividing keeps 16 regions at other sizes too. In a 512 x 128 atlas, pixel
    // (100, 40) is in column 3 and row 5, so index 83. An 8 x 8 one has fewer pixels than regions
    // and uses the even columns and rows only.
    for (u32 x = 0; x < width; ++x) pixels.push_back(static_cast<u8>(16 * (y * 16 / height) + x * 16 / width));
  }
  plane.pixels = {pixels};
  aw::GimPlane palette;
  palette.format = 3;
  palette.width = 256;
  std::vector<u8> colours;
  // Rows go outside and columns inside, so entry 16 j + i lines up with the index painted above;
  // entry 83 is (79, 105, 184).
  for (u32 j = 0; j < 16; ++j) {
    for (u32 i = 0; i < 16; ++i) {
      colours.insert(colours.end(), {static_cast<u8>(40 + 13 * i), static_cast<u8>(40 + 13 * j),
                                     static_cast<u8>(220 - 12 * i), 255});
    }
  }
  palette.pixels = {colours};
  return aw::write_gim({{plane, palette, {}}});
}

}  // namespace

std::string hud_pack() {
  const std::vector<u8> hud = aw::write_ttd({{"side", painted_gim(256, 64)}, {"four", painted_gim(256, 128)}});
  const std::vector<u8> marks = aw::write_ttd({{"none", painted_gim(8, 8)}, {"digits", painted_gim(512, 128)}});
  return talvok::disc_writer::write_fpk({{"2d/hud.ttd", std::string(hud.begin(), hud.end()), false},
                                         {"2d/marks.ttd", std::string(marks.begin(), marks.end()), false}});
}

std::string shapes_pack() {
  const std::vector<u8> picture = picture_ttd(), page = font_page_ttd();
  return talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(picture.begin(), picture.end()), false},
                                         {"font/1000.ttd", std::string(page.begin(), page.end()), false}});
}

SceneRun run_scene(const test_support::RecompiledProgram& program, const SceneSymbols& symbols,
                   const std::string& pack, const std::function<void(kelprun::Runtime&)>& extra) {
  SceneRun out;
  // Needs symbols that belong to the given program, and a pack that fits its buffer.
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::close_disc_image();
    runtime.memory.copy_in(symbols.pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(symbols.pack_size, static_cast<u32>(pack.size()));
    // An empty function is the default and must not be called. The hook comes last, so it finds
    // the pack and its size already in guest memory.
    if (extra) extra(runtime);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    // The symbol names a word that holds the frame's offset, hence the load before the read.
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols.frame_buffer));
    out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
  };
  const test_support::RecompiledRun run = test_support::run_booted_drawing(program, install, 40000000, inspect);
  out.stop = run.stop_reason;
  out.words = test_support::result_words(run.result);
  return out;
}

void write_texts_fonts(const test_support::TempDir& fonts) {
  test_support::PgfSpec latin = test_support::sample_pgf_spec();
  latin.font_name = "Builder Latin";
  test_support::PgfSpec japanese = test_support::sample_pgf_spec();
  // Only this font gets U+2026, so a text that shows the ellipsis has to take it from the second
  // font.
  japanese.glyphs.push_back(test_support::pgf_glyph(0x2026, {"9.9.9"}, 0, 1));
  fonts.write_file("ltn0.pgf", test_support::build_pgf(latin));
  fonts.write_file("jpn0.pgf", test_support::build_pgf(japanese));
}

std::string golden_difference(const SceneRun& run, const std::string& name) {
  return test_support::rgba_golden_difference(run.rgba, kWidth, kHeight,
                                              std::filesystem::path(TALVOK_UI2D_GOLDENS) / name,
                                              kelprun::env_value("TALVOK_WRITE_UI2D_GOLDENS"), talvok::write_png_rgba);
}

}  // namespace ui2d_scene
