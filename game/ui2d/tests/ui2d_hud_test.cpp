// The battle HUD scene of ui2d_hud_program on the booted kernel: a two-side tag battle's life
// gauges with a draining trail and the partners behind, the special gauges with a level icon,
// the tag switch icon and the boost bar, a round mark and the record clock, and a four-player
// HUD of game mode 7 across the middle, against the frame's golden picture.
#include <gtest/gtest.h>

#include "game_ui2d_hud_program_program.h"
#include "support/booted_run.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_hud_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

TEST(Ui2dHudScene, TheTwoSideAndFourPlayerHudsMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_hud_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer},
      ui2d_scene::hud_pack());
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

}  // namespace
