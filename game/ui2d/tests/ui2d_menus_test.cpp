// The menu widgets' scenes of ui2d_menus_program on the booted kernel, from atlases whose
// cells the test paints apart (each cell framed, striped and coloured by its own number):
// code-text labels, player panels and a goal counter mid-pop; ranking rows and summaries;
// brackets of every entrant count lit by progress; each against its golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_menus_program_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_menus_program::symbols;
namespace aw = talvok::asset_writer;
using ui2d_scene::u32;
using ui2d_scene::u8;

struct Rect {
  u32 u0, v0, u1, v1;
};

// An 8-bit image of `width` x `height` with each rectangle framed in white and striped in a
// colour of its own (index 2 + its number), transparent around them.
aw::GimPicture painted(u32 width, u32 height, const std::vector<Rect>& cells) {
  aw::GimPlane plane;
  plane.format = 5;
  plane.width = static_cast<kelprun::u16>(width);
  plane.height = static_cast<kelprun::u16>(height);
  std::vector<u8> pixels(width * height, 0);
  for (u32 n = 0; n < cells.size(); ++n) {
    const Rect& r = cells[n];
    for (u32 y = r.v0; y < r.v1 && y < height; ++y) {
      for (u32 x = r.u0; x < r.u1 && x < width; ++x) {
        const bool frame = x == r.u0 || y == r.v0 || x + 1 == r.u1 || y + 1 == r.v1;
        const bool stripe = (x - r.u0 + y - r.v0 + n) % 3 == 0;
        pixels[y * width + x] = static_cast<u8>(frame ? 1 : stripe ? 2 + n % 254 : 0);
      }
    }
  }
  plane.pixels = {pixels};
  aw::GimPlane palette;
  palette.format = 3;
  palette.width = 256;
  std::vector<u8> colours;
  for (u32 i = 0; i < 256; ++i) {
    const bool white = i == 1;
    colours.insert(colours.end(), {static_cast<u8>(white ? 255 : 60 + i * 67 % 196), static_cast<u8>(white ? 255 : 60 + i * 29 % 196),
                                   static_cast<u8>(white ? 255 : 60 + i * 113 % 196), static_cast<u8>(i == 0 ? 0 : 255)});
  }
  palette.pixels = {colours};
  return {plane, palette, {}};
}

std::vector<Rect> grid(u32 cell_w, u32 cell_h, u32 columns, u32 rows) {
  std::vector<Rect> out;
  for (u32 r = 0; r < rows; ++r) {
    for (u32 c = 0; c < columns; ++c) out.push_back({c * cell_w, r * cell_h, (c + 1) * cell_w, (r + 1) * cell_h});
  }
  return out;
}

// A code-text page: the small font's 12-pixel cells, and right of them 22-pixel cells where
// the large font's glyphs 12-22 of each row lie.
std::vector<Rect> code_page_cells() {
  std::vector<Rect> out = grid(12, 12, 21, 21);
  for (u32 r = 0; r < 11; ++r) {
    for (u32 c = 12; c < 23; ++c) out.push_back({c * 22, r * 22, (c + 1) * 22, (r + 1) * 22});
  }
  return out;
}

// The ranking atlas's cells as the widgets take them.
std::vector<Rect> ranking_cells() {
  std::vector<Rect> out = {{0, 0, 438, 40},     {0, 256, 394, 298},   {0, 40, 194, 60},     {194, 40, 388, 60},
                           {394, 200, 486, 218}, {394, 218, 486, 236}, {394, 236, 486, 254}, {394, 254, 486, 272},
                           {422, 130, 488, 156}, {451, 156, 463, 182}, {471, 156, 485, 182}, {441, 156, 448, 182},
                           {423, 156, 441, 182}, {450, 66, 462, 82}};
  for (u32 d = 0; d < 10; ++d) {
    out.push_back({202 + 22 * d, 130, 224 + 22 * d, 156});
    out.push_back({202 + 22 * d, 156, 224 + 22 * d, 182});
  }
  for (u32 d = 1; d <= 9; ++d) {
    const u32 u = 450 + 12 * ((d - 1) % 3), v = 82 + 16 * ((d - 1) / 3);
    out.push_back({u, v, u + 12, v + 16});
  }
  return out;
}

std::vector<Rect> digit_cells() {
  std::vector<Rect> out = {{432, 46, 448, 62}, {0, 32, 112, 40}, {140, 48, 172, 64}, {0, 12, 48, 24}};
  for (u32 d = 0; d < 10; ++d) {
    out.push_back({256 + 16 * d, 46, 272 + 16 * d, 62});
    out.push_back({12 * d, 0, 12 * d + 12, 12});
    out.push_back({14 * d, 40, 14 * d + 14, 64});
  }
  return out;
}

// Bracket pieces: a lit and an unlit run row, lit and unlit nodes, the top mark.
std::vector<Rect> bracket_cells() {
  return {{0, 0, 128, 16}, {0, 16, 128, 32}, {0, 32, 16, 48}, {16, 32, 32, 48}, {40, 40, 128, 128}};
}

std::string ttd(const std::vector<aw::GimPicture>& pictures) {
  std::vector<aw::TtdEntry> entries;
  for (u32 i = 0; i < pictures.size(); ++i) entries.push_back({"t" + std::to_string(i), aw::write_gim({pictures[i]})});
  const std::vector<u8> bytes = aw::write_ttd(entries);
  return std::string(bytes.begin(), bytes.end());
}

std::string menus_pack() {
  const aw::GimPicture dummy = painted(16, 16, {{0, 0, 16, 16}});
  const std::string rank = ttd({painted(512, 512, ranking_cells()), painted(64, 64, {{0, 0, 64, 64}}), dummy, dummy,
                                painted(512, 512, grid(50, 50, 10, 10)), painted(512, 64, grid(50, 26, 10, 2))});
  const std::string digits = ttd({dummy, painted(512, 64, digit_cells())});
  const std::string code = ttd({painted(512, 256, code_page_cells()), painted(512, 256, code_page_cells())});
  const std::string bracket = ttd({painted(128, 128, bracket_cells())});
  return talvok::disc_writer::write_fpk({{"2d/rank.ttd", rank, false},
                                         {"2d/digits.ttd", digits, false},
                                         {"2d/code.ttd", code, false},
                                         {"2d/bracket.ttd", bracket, false}});
}

struct SceneCase {
  u32 index;
  const char* golden;
};

TEST(Ui2dMenusScene, WidgetsMatchTheirGoldenPictures) {
  const std::string pack = menus_pack();
  const std::vector<SceneCase> cases = {
      {0, "menus_labels.png"},        {1, "menus_ranking.png"},       {2, "menus_brackets_small.png"},
      {3, "menus_brackets_middle.png"}, {4, "menus_brackets_64.png"}};
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.golden);
    const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
        game_ui2d_menus_program_program(),
        {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, pack,
        [&](kelprun::Runtime& runtime) { runtime.memory.store32(symbols::sym_scene_index, c.index); });
    ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
    ASSERT_GE(run.words.size(), 6u);
    EXPECT_EQ(std::vector<u32>(run.words.begin(), run.words.begin() + 6), (std::vector<u32>{1, 0, 1, 2, 3, 1}))
        << "the pack, its four atlases in slots 0-3, the layout";
    ASSERT_EQ(run.rgba.size(), ui2d_scene::kWidth * ui2d_scene::kHeight);
    EXPECT_EQ(ui2d_scene::golden_difference(run, c.golden), "");
  }
}

}  // namespace
