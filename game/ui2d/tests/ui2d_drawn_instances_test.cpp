// The drawn 2D instances' scene of ui2d_drawn_instances_program on the booted kernel: made by its driver
// script through groups 55 and 56 and by the same calls made directly, the two frames are
// equal pixel for pixel and equal their golden picture; the scene lists the driver's 56/0
// drew are in the frame, whose own passes leave them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_drawn_instances_program_program.h"
#include "support/booted_run.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_drawn_instances_program::symbols;
using ui2d_scene::u32;

ui2d_scene::SceneRun run_scene(u32 by_calls) {
  const std::vector<kelprun::u8> ttd = ui2d_scene::picture_ttd();
  const std::string pack = talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(ttd.begin(), ttd.end()), false}});
  return ui2d_scene::run_scene(
      game_ui2d_drawn_instances_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, pack,
      [by_calls](kelprun::Runtime& runtime) { runtime.memory.store32(symbols::sym_scene_index, by_calls); });
}

TEST(Ui2dDrawnInstancesScene, TheScriptMadeFrameEqualsTheDirectOneAndItsGolden) {
  const ui2d_scene::SceneRun by_script = run_scene(0);
  const ui2d_scene::SceneRun by_calls = run_scene(1);
  for (const ui2d_scene::SceneRun* run : {&by_script, &by_calls}) {
    ASSERT_EQ(run->stop, test_support::kAllThreadsEnded);
    ASSERT_GE(run->words.size(), 3u);
    // Each instance's picture and flat quad on the scene layers; none after the frame's end.
    EXPECT_EQ(std::vector<u32>(run->words.begin(), run->words.begin() + 3), (std::vector<u32>{0, 4, 0}));
    ASSERT_EQ(run->rgba.size(), ui2d_scene::kWidth * ui2d_scene::kHeight);
  }
  EXPECT_TRUE(by_script.rgba == by_calls.rgba) << "the script's frame and the direct calls' differ";
  EXPECT_EQ(ui2d_scene::golden_difference(by_script, "drawn_instances_scene.png"), "");
}

}  // namespace
