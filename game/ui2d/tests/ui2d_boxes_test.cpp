// The boxes scene of ui2d_boxes_program on the booted kernel: default, centred, vertical,
// clipped and scaled boxes and the reveal after 1 and 5 frames, against the frame's golden
// picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_boxes_program_program.h"
#include "support/booted_run.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_boxes_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

TEST(Ui2dBoxesScene, TheBoxesMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_boxes_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, ui2d_scene::shapes_pack());
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 9u);
  EXPECT_EQ(run.words[0], 1u) << "the pack opened";
  // Shown characters: every one; the clip keeps the four glyphs of each line it crosses; the
  // scale code is no character; the reveal shows a character every 2 frames from frame 0.
  const std::vector<u32> shown(run.words.begin() + 1, run.words.begin() + 9);
  EXPECT_EQ(shown, (std::vector<u32>{10, 10, 10, 8, 5, 1, 3, 10}));
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  EXPECT_EQ(ui2d_scene::golden_difference(run, "boxes_scene.png"), "");
}

}  // namespace
