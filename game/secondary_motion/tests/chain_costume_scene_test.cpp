// Character 22 in costume 0 (guest/chain_costume_scene.cpp) on its model
// (chain_costume_model.h): 90 frames of a recorded motion through the character's
// own set-up and the driver, drawn in the game's frame on the booted kernel, equals its golden
// picture; the frames moved the parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chain_costume_model.h"
#include "game_chain_costume_program_program.h"
#include "kelprun/env.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/rgba_golden.h"
#include "talvok/gpu/png_writer.h"

namespace {

namespace symbols = recompiled_game_chain_costume_program::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kWidth = 480, kHeight = 272;

// What one run leaves on the host: the picture and the reason it stopped.
struct SceneRun {
  std::vector<u32> rgba;  // 0xAABBGGRR with alpha 0xFF
  std::string stop;
};

// Each call boots a run of its own, so no pose carries over between pictures. The model, its size,
// the frame count and the driver switch are stored in the guest's variables by install.
SceneRun run_scene(u32 frames, bool driver = true) {
  const std::vector<u8> file = chain_scene::costume_model();
  SceneRun out;
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(symbols::sym_scene_file, file);
    runtime.memory.store32(symbols::sym_scene_file_size, static_cast<u32>(file.size()));
    runtime.memory.store32(symbols::sym_scene_frames, frames);
    runtime.memory.store32(symbols::sym_scene_driver, driver ? 1 : 0);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    // The guest's result word is the address of the frame to read, so the pixels are copied out
    // while the runtime is still at hand.
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols::sym_guest_result));
  };
  const test_support::RecompiledRun run = test_support::run_booted_drawing(game_chain_costume_program_program(), install, 400000000, inspect);
  out.stop = run.stop_reason;
  return out;
}

// chain_costume_native_test.cpp compares against the same picture, so replacing it changes what
// both tests expect.
std::filesystem::path golden_path() { return std::filesystem::path(TALVOK_CHAIN_GOLDENS) / "chain_setup_22.png"; }

TEST(ChainSetupScene, NinetyFramesOfCharacterTwentyTwoEqualTheGoldenPicture) {
  const SceneRun moved = run_scene(90);
  ASSERT_EQ(moved.stop, test_support::kAllThreadsEnded);
  ASSERT_EQ(moved.rgba.size(), kWidth * kHeight);
  // An empty string means that the pictures agree.
  EXPECT_EQ(test_support::rgba_golden_difference(moved.rgba, kWidth, kHeight, golden_path(),
                                                 kelprun::env_value("TALVOK_WRITE_CHAIN_GOLDENS"), talvok::write_png_rgba),
            "");
  const SceneRun still = run_scene(0);
  // Checked before comparing, because a run that broke off early could also differ from the moved
  // picture and pass for the wrong reason.
  ASSERT_EQ(still.stop, test_support::kAllThreadsEnded);
  EXPECT_NE(still.rgba, moved.rgba) << "the motion moved the body and the parts";
  // Same motion and frame count with only the driver switched off, so a difference comes from the
  // driver.
  const SceneRun undriven = run_scene(90, false);
  ASSERT_EQ(undriven.stop, test_support::kAllThreadsEnded);
  EXPECT_NE(undriven.rgba, moved.rgba) << "the driver posed the extra joints";
}

}  // namespace
