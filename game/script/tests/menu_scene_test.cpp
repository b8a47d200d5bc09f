// The golden frames' menu (guest/menu_scene.cpp) on the booted kernel with a disc: made only by
// commands, it equals pixel for pixel the same menu made by direct calls of the 2D operations,
// after 0, 10 and 30 frames, and each frame its golden picture; the two packs that are not on
// the disc (one of an empty name) left their slots unregistered, the text box's reveal is half
// way after 10 frames.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game_script_menu_scene_program_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/io/disc_state.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_script_menu_scene_program::symbols;
using ui2d_scene::u32;

// The menu after `frames` frames, its pack banked from memory and on the disc, where the
// packs it lacks are looked for.
ui2d_scene::SceneRun run_menu(u32 frames, bool direct) {
  const std::string pack = ui2d_scene::shapes_pack();
  test_support::TempDir dir;
  test_support::GameDiscSpec spec;
  spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/scene.fpk", pack);
  const auto disc = test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc(spec));
  ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_script_menu_scene_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, pack,
      [&](kelprun::Runtime& runtime) {
        runtime.memory.store32(symbols::sym_scene_frames, frames);
        runtime.memory.store32(symbols::sym_scene_direct, direct ? 1 : 0);
        test_support::install_disc(runtime, disc);
      });
  talvok::close_disc_image();
  return run;
}

float real(u32 word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

struct Frame {
  u32 frames;
  u32 shown;  // glyphs of ten, two frames each, the first at once
  float bar_x;  // 560 to 300 over 20 frames
  const char* golden;
};

void PrintTo(const Frame& f, std::ostream* out) { *out << f.golden; }

class ScriptMenuFrames : public ::testing::TestWithParam<Frame> {};

TEST_P(ScriptMenuFrames, CommandsDrawWhatDirectCallsDrawAndTheGolden) {
  const Frame& f = GetParam();
  const ui2d_scene::SceneRun scripted = run_menu(f.frames, false);
  const ui2d_scene::SceneRun direct = run_menu(f.frames, true);
  ASSERT_EQ(scripted.stop, test_support::kAllThreadsEnded) << scripted.stop;
  ASSERT_EQ(direct.stop, test_support::kAllThreadsEnded) << direct.stop;
  ASSERT_GE(scripted.words.size(), 4u);
  EXPECT_EQ(scripted.words[0], 1u) << "the picture pack's one picture in slot 7";
  EXPECT_EQ(scripted.words[1], 1u) << "the missing packs registered nothing";
  EXPECT_EQ(scripted.words[2], f.shown);
  EXPECT_FLOAT_EQ(real(scripted.words[3]), f.bar_x);
  EXPECT_EQ(std::vector<u32>(scripted.words.begin(), scripted.words.begin() + 4),
            std::vector<u32>(direct.words.begin(), direct.words.begin() + 4));
  ASSERT_EQ(scripted.rgba.size(), std::size_t{ui2d_scene::kWidth} * ui2d_scene::kHeight);
  EXPECT_TRUE(scripted.rgba == direct.rgba) << "the script's frame differs from the direct calls'";
  EXPECT_EQ(ui2d_scene::golden_difference(scripted, f.golden), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, ScriptMenuFrames,
                         ::testing::Values(Frame{0, 1, 547, "script_menu_00.png"},
                                           Frame{10, 6, 417, "script_menu_10.png"},
                                           Frame{30, 10, 300, "script_menu_30.png"}));

}  // namespace
