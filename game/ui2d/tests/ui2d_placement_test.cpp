// The placement scene of ui2d_placement_program on the booted kernel: flips, rotation with
// scale, anchors, the three links, a world quad, the screen picture both ways and the capture
// drawn back, against the frame's golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_placement_program_program.h"
#include "support/booted_run.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_placement_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

TEST(Ui2dPlacementScene, FlipsAnchorsLinksScreenPicturesAndCaptureMatchTheirGoldenPicture) {
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_placement_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer},
      ui2d_scene::shapes_pack());
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 2u);
  EXPECT_EQ(run.words[0], 0u) << "the picture in the first slot";
  EXPECT_EQ(run.words[1], 0x80u) << "the 0x8 link copies its parent's alpha";
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  // Flat pixels as computed, at the frame's 5 bits a channel (0xBBGGRR): the picture's white
  // column left plain and under the up-down flip, right under the two others; the anchors'
  // quarters about (60, 130); the parent at half alpha, its children 30 along its turned x
  // axis, 40 along its turned y axis at its alpha, and 60 to its right unturned; the screen
  // under the tinted quad, yellow times (0xFF, 0x80, 0x80); the capture drawn back at a
  // quarter size from (10, 196), its left-up anchor quarter at (48, 120) of the shown frame.
  struct Pixel {
    const char* name;
    u32 x, y, rgb;
  };
  const Pixel flat[] = {
      {"plain: white left", 20, 40, 0xFFFFFF},    {"flipped across: white right", 155, 40, 0xFFFFFF},
      {"flipped up-down: white left", 170, 40, 0xFFFFFF}, {"both flips: white right", 305, 40, 0xFFFFFF},
      {"anchored left-up", 50, 120, 0x20C020},    {"anchored right-up", 70, 120, 0xC02020},
      {"anchored right-down", 70, 136, 0x2020C0}, {"anchored left-down", 50, 136, 0x20C0C0},
      {"the parent over black", 200, 130, 0x808080}, {"linked plainly", 231, 161, 0x2020C0},
      {"linked by alpha", 157, 172, 0x106010},    {"linked by translation", 260, 130, 0xC02020},
      {"the screen under the tinted quad", 50, 145, 0x1060C0}, {"the capture drawn back", 22, 226, 0x20C020},
  };
  for (const Pixel& p : flat) EXPECT_EQ(run.rgba[p.y * kWidth + p.x] & 0xF8F8F8, p.rgb & 0xF8F8F8) << p.name;
  EXPECT_EQ(ui2d_scene::golden_difference(run, "placement_scene.png"), "");
}

}  // namespace
