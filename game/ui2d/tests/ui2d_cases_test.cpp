// The cases scene of ui2d_cases_program on the booted kernel: the six layer ranges stacked in
// drawing order, each draw-mode bit over a grey panel, every track kind mid-flight and an
// orbit, the UV window and the flip-book after 10 updates, against the frame's golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_cases_program_program.h"
#include "support/booted_run.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_cases_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

constexpr u32 kPicture = 7u << 16;

TEST(Ui2dCasesScene, LayersModesTracksAndKindsMatchTheirGoldenPicture) {
  const std::vector<kelprun::u8> ttd = ui2d_scene::picture_ttd();
  const std::string pack = talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(ttd.begin(), ttd.end()), false}});
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_cases_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, pack);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 2u);
  EXPECT_EQ(run.words[0], 0u) << "the picture in the first slot";
  EXPECT_EQ(run.words[1], kPicture) << "the flip-book's second image after 10 updates: frames 1, 2, 0, 1";
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  // Flat quads as computed, at the frame's 5 bits a channel: the back lists drawn -1 then -2,
  // the scene lists, then the front lists upwards; the subtractive quad takes its colour away
  // from what lies below, down to black.
  struct Pixel {
    const char* name;
    u32 x, y, rgb;  // 0xBBGGRR
  };
  const Pixel flat[] = {
      {"-2 over -1", 80, 40, 0x2020C0},        {"0x105 over -1", 115, 50, 0xC02020},
      {"0 over 0x105", 150, 55, 0x20C0C0},     {"3 over 0", 185, 60, 0xC020C0},
      {"20 over 3", 220, 65, 0xC0C0C0},        {"subtracted from the grey", 264, 65, 0xA08060},
      {"subtracted from black", 300, 65, 0},
  };
  for (const Pixel& p : flat) EXPECT_EQ(run.rgba[p.y * kWidth + p.x] & 0xF8F8F8, p.rgb & 0xF8F8F8) << p.name;
  EXPECT_EQ(ui2d_scene::golden_difference(run, "cases_scene.png"), "");
}

}  // namespace
