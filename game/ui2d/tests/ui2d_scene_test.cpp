// The layout scene of ui2d_scene_program on the booted kernel: the picture's slot, the tweened
// part half way, the flat quads' colours as computed, and the frame against its golden
// picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_ui2d_scene_program_program.h"
#include "support/booted_run.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_scene_program::symbols;
using ui2d_scene::kHeight;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

ui2d_scene::SceneRun run_scene() {
  const std::vector<kelprun::u8> ttd = ui2d_scene::picture_ttd();
  const std::string pack = talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(ttd.begin(), ttd.end()), false}});
  return ui2d_scene::run_scene(game_ui2d_scene_program_program(),
                               {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer},
                               pack);
}

TEST(Ui2dScene, TheLayoutSceneMatchesItsGoldenPicture) {
  const ui2d_scene::SceneRun run = run_scene();
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 3u);
  EXPECT_EQ(run.words[0], 0u) << "the pack in the first slot";
  EXPECT_EQ(run.words[1], 1u) << "one picture";
  float x;
  std::memcpy(&x, &run.words[2], sizeof x);
  EXPECT_FLOAT_EQ(x, 240.0f) << "half way from 60 to 420";
  ASSERT_EQ(run.rgba.size(), kWidth * kHeight);
  // The flat quads as computed, at the frame's 5 bits a channel: opaque ones replace, the
  // additive green adds to what lies below.
  struct Pixel {
    const char* name;
    u32 x, y;
    u32 r, g, b;
  };
  const Pixel flat[] = {
      {"outside the panel", 5, 5, 0, 0, 0},           {"the back panel", 240, 30, 0x20, 0x40, 0x60},
      {"red", 50, 60, 0xC0, 0x20, 0x20},              {"green over the panel", 160, 130, 0x20, 0xE0, 0x60},
      {"green over red", 120, 100, 0xC0, 0xC0, 0x20}, {"the tweened part", 240, 220, 0xE0, 0xE0, 0},
  };
  for (const Pixel& p : flat) {
    const u32 got = run.rgba[p.y * kWidth + p.x];
    EXPECT_EQ(got & 0xF8, p.r & 0xF8) << p.name;
    EXPECT_EQ(got >> 8 & 0xF8, p.g & 0xF8) << p.name;
    EXPECT_EQ(got >> 16 & 0xF8, p.b & 0xF8) << p.name;
  }
  EXPECT_EQ(ui2d_scene::golden_difference(run, "layout_scene.png"), "");
}

}  // namespace
