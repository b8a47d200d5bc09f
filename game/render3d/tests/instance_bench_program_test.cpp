// The instance benchmark's frame program (guest/instance_bench_program.cpp) recompiled and
// under qemu-mipsel: every frame's list held, and both builds wrote lists of the same length
// and posed every bone alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_instance_bench_program_program.h"
#include "instance_bench_scene.h"
#include "kelprun/hle.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 3;

TEST(InstanceBenchProgram, BothBuildsDrawAndPoseTheFramesAlike) {
  const std::vector<u8> input = instance_test::bench_frames_input(kFrames);
  const std::vector<u32> reference =
      test_support::result_words(test_support::qemu_output(TALVOK_QEMU_MIPSEL,
                                                           GAME_INSTANCE_BENCH_PROGRAM_LINUX_ELF, input));
  ASSERT_GE(reference.size(), 3u);
  EXPECT_EQ(reference[0], kFrames) << "every frame's list held";
  EXPECT_GT(reference[1], 1000u) << "four fighters, a stage and four shadows drawn";
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_instance_bench_program_program(), test_support::install_game_program_services,
                                   400000000, input);
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> recompiled = test_support::result_words(run.result);
  ASSERT_GE(recompiled.size(), 3u);
  EXPECT_EQ(std::vector<u32>(recompiled.begin(), recompiled.begin() + 3),
            std::vector<u32>(reference.begin(), reference.begin() + 3));
}

}  // namespace
