// The instance benchmark's frame program (guest/instance_bench_program.cpp) recompiled and
// under qemu-mipsel: every frame's list held, and both builds wrote lists of the same length
// and posed every bone alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_instance_bench_program_program.h"
#include "instance_bench_scene.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 3;

std::vector<u32> words(const std::vector<u8>& bytes) {
  std::vector<u32> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// The seed the maths tables' start-up takes from the clock: tick 0, as the Linux build has it.
void install_clock(kelprun::Runtime& runtime) {
  test_support::install_no_data_cache(runtime);
  test_support::register_clock_at_zero(runtime);
}

TEST(InstanceBenchProgram, BothBuildsDrawAndPoseTheFramesAlike) {
  const std::vector<u8> input = instance_test::bench_frames_input(kFrames);
  const std::vector<u32> reference =
      words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_INSTANCE_BENCH_PROGRAM_LINUX_ELF, input));
  ASSERT_GE(reference.size(), 3u);
  EXPECT_EQ(reference[0], kFrames) << "every frame's list held";
  EXPECT_GT(reference[1], 1000u) << "four fighters, a stage and four shadows drawn";
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_instance_bench_program_program(), install_clock, 400000000, input);
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> recompiled = words(run.result);
  ASSERT_GE(recompiled.size(), 3u);
  EXPECT_EQ(std::vector<u32>(recompiled.begin(), recompiled.begin() + 3),
            std::vector<u32>(reference.begin(), reference.begin() + 3));
}

}  // namespace
