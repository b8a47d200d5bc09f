// The motion benchmark's frame program (guest/motion_bench_program.cpp) recompiled and under
// qemu-mipsel: every frame done, and both builds posed every bone and placed the camera alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_motion_bench_program_program.h"
#include "kelprun/hle.h"
#include "motion_bench_scene.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// The count goes into the shared input and is expected back as the first result word.
constexpr u32 kFrames = 3;

// Both builds get the same input bytes, so a difference in their result words comes from the
// builds and not from the scene. The qemu run serves as the reference.
TEST(MotionBenchProgram, BothBuildsPoseTheFightersAndPlaceTheCameraAlike) {
  const std::vector<u8> input = instance_test::motion_frames_input(kFrames);
  const std::vector<u32> reference =
      test_support::result_words(test_support::qemu_output(TALVOK_QEMU_MIPSEL,
                                                           GAME_MOTION_BENCH_PROGRAM_LINUX_ELF, input));
  // The size is asserted first because the next check and the final ranges index three words
  // without bounds checks.
  ASSERT_GE(reference.size(), 3u);
  EXPECT_EQ(reference[0], kFrames) << "every frame done";
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_motion_bench_program_program(), test_support::install_game_program_services,
                                   400000000, input);
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> recompiled = test_support::result_words(run.result);
  ASSERT_GE(recompiled.size(), 3u);
  // Only the first three words are compared. Word 0 was checked against kFrames above, so equality
  // here also proves the recompiled run's frame count.
  EXPECT_EQ(std::vector<u32>(recompiled.begin(), recompiled.begin() + 3),
            std::vector<u32>(reference.begin(), reference.begin() + 3));
}

}  // namespace
