// The part kinds and a text box of ui2d_shapes_program on the booted kernel: the trail's
// ghosts fading, the circle's centre and rim, the polygon, the free quad of the picture and
// the text box's glyphs from the font's page, against the frame's golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_shapes_program_program.h"
#include "support/booted_run.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_shapes_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;
using ui2d_scene::u8;

TEST(Ui2dShapesScene, TheKindsAndTheTextBoxMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_shapes_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, ui2d_scene::shapes_pack());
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
