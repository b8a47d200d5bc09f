// The part kinds and a text box of ui2d_shapes_program on the booted kernel: the trail's
// ghosts fading, the circle's centre and rim, the polygon, the free quad of the picture and
// the text box's glyphs from the font's page, against the frame's golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_shapes_program_program.h"
#include "support/booted_run.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_shapes_program::symbols;
namespace aw = talvok::asset_writer;
using ui2d_scene::kWidth;
using ui2d_scene::u32;
using ui2d_scene::u8;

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
      const u32 cx = x * kCells / kSide, cy = y * kCells / kSide, g = cy * kCells + cx;
      const u32 ix = x - (cx * kSide + kCells - 1) / kCells, iy = y - (cy * kSide + kCells - 1) / kCells;
      const bool ink = ix < 14 && iy < 14 && (ix == 0 || iy == 13 || (ix + iy + g) % 4 == 0);
      pixels.push_back(static_cast<u8>(ink ? 1 + g % 255 : 0));
    }
  }
  plane.pixels = {pixels};
  aw::GimPlane palette;
  palette.format = 3;
  palette.width = 256;
  std::vector<u8> colours;
  for (u32 i = 0; i < 256; ++i) {
    colours.insert(colours.end(), {static_cast<u8>(80 + i * 37 % 176), static_cast<u8>(255 - i * 11 % 128),
                                   static_cast<u8>(i * 53 % 256), static_cast<u8>(i == 0 ? 0 : 255)});
  }
  palette.pixels = {colours};
  return aw::write_ttd({{"page0", aw::write_gim({{plane, palette, {}}})}});
}

std::string kinds_pack() {
  const std::vector<u8> picture = ui2d_scene::picture_ttd(), page = font_page_ttd();
  return talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(picture.begin(), picture.end()), false},
                                         {"font/1000.ttd", std::string(page.begin(), page.end()), false}});
}

TEST(Ui2dShapesScene, TheKindsAndTheTextBoxMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_shapes_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, kinds_pack());
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 3u);
  EXPECT_EQ(run.words[0], 0u) << "the picture in the first slot";
  EXPECT_EQ(run.words[1], 0u) << "box 0";
  EXPECT_EQ(run.words[2], 16u) << "every character shown, the space among them";
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  // The passes shade flat: the circle's fan takes the ring colour (0xFFC04000) to its centre;
  // past the radius of 45 the back panel shows.
  EXPECT_EQ(run.rgba[70 * kWidth + 70] & 0xF8F8F8, 0xC04000u);
  EXPECT_EQ(run.rgba[70 * kWidth + 70 + 48] & 0xF8F8F8, 0x302010u & 0xF8F8F8);
  EXPECT_EQ(ui2d_scene::golden_difference(run, "kinds_scene.png"), "");
}

}  // namespace
