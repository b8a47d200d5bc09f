// The battle HUD scene of ui2d_hud_program on the booted kernel: a two-side tag battle's life
// gauges with a draining trail and the partners behind, the special gauges with a level icon,
// the tag switch icon and the boost bar, a round mark and the record clock, and a four-player
// HUD of game mode 7 across the middle, against the frame's golden picture; and the two-side
// HUD's next five frames as bands of one picture (the gauges trading places as the lead tags
// out, the boost bar and the icons frame by frame, the record panel as a clock then a count).
#include <gtest/gtest.h>

#include "game_ui2d_hud_program_program.h"
#include "support/booted_run.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_hud_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

ui2d_scene::SceneRun run_hud_scene(u32 index) {
  return ui2d_scene::run_scene(
      game_ui2d_hud_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer},
      ui2d_scene::hud_pack(),
      [index](kelprun::Runtime& runtime) { runtime.memory.store32(symbols::sym_scene_index, index); });
}

TEST(Ui2dHudScene, TheTwoSideAndFourPlayerHudsMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = run_hud_scene(0);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 2u);
  EXPECT_EQ(run.words[0], 1u) << "both atlases registered";
  EXPECT_EQ(run.words[1], 9000u) << "the trail 5 frames into its drain";
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  // Black where no gauge lies, drawn pixels where the bars and the record lie.
  EXPECT_EQ(run.rgba[140 * kWidth + 240] & 0xFFFFFF, 0u) << "the middle of the screen";
  EXPECT_NE(run.rgba[20 * kWidth + 200] & 0xFFFFFF, 0u) << "side 0's lead's bar";
  EXPECT_NE(run.rgba[252 * kWidth + 100] & 0xFFFFFF, 0u) << "side 0's special bar";
  EXPECT_NE(run.rgba[120 * kWidth + 140] & 0xFFFFFF, 0u) << "the four-player own slot's bar";
  EXPECT_NE(run.rgba[110 * kWidth + 324] & 0xFFFFFF, 0u) << "the target marker over slot 2";
  EXPECT_EQ(ui2d_scene::golden_difference(run, "hud_scene.png"), "");
}

// Each band: the top 30 rows, then the bottom 24, of one frame.
constexpr u32 kBandRows = 54;

TEST(Ui2dHudScene, TheHudsNextFiveFramesMatchTheirBandsGoldenPicture) {
  const ui2d_scene::SceneRun run = run_hud_scene(1);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 2u);
  EXPECT_EQ(run.words[0], 1u) << "both atlases registered";
  EXPECT_EQ(run.words[1], 1u) << "side 0's gauges swapped";
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  // The lead's gauge moves from the front (x 232, y 20) to behind while the partner's comes
  // forward: the bands differ from one frame to the next and the last differs from the first.
  const auto band = [&](u32 stage) {
    return std::vector<u32>(run.rgba.begin() + stage * kBandRows * kWidth,
                            run.rgba.begin() + (stage + 1) * kBandRows * kWidth);
  };
  for (u32 stage = 1; stage < 5; ++stage) EXPECT_NE(band(stage), band(stage - 1)) << "stage " << stage;
  EXPECT_EQ(run.rgba[270 * kWidth + 240] & 0xFFFFFF, 0u) << "below the bands";
  EXPECT_EQ(ui2d_scene::golden_difference(run, "hud_stages_scene.png"), "");
}

}  // namespace
