// The 2D benchmark's frame program (guest/ui2d_bench_program.cpp) recompiled and under
// qemu-mipsel: every frame's list held, and both builds wrote lists of the same length.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_ui2d_bench_program_program.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 3;
constexpr u32 kIoOpen = 0x109F50BC;

// As the Linux build has it: the clock at tick 0 for the maths tables' seed, and no file (the
// font's pages) to open.
void install_services(kelprun::Runtime& runtime) {
  test_support::install_no_data_cache(runtime);
  test_support::register_clock_at_zero(runtime);
  kelprun::register_hle(runtime, "IoFileMgrForUser", kIoOpen, [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0xFFFFFFFFu;
  });
}

std::vector<u8> frames_input(u32 frames) {
  std::vector<u8> input(4);
  std::memcpy(input.data(), &frames, 4);
  return input;
}

TEST(Ui2dBenchProgram, BothBuildsDrawTheMenuFramesAlike) {
  const std::vector<u32> reference =
      test_support::result_words(test_support::qemu_output(TALVOK_QEMU_MIPSEL,
                                                           GAME_UI2D_BENCH_PROGRAM_LINUX_ELF, frames_input(kFrames)));
  ASSERT_GE(reference.size(), 2u);
  EXPECT_EQ(reference[0], kFrames) << "every frame's list held";
  EXPECT_GT(reference[1], 1000u) << "three layouts, the laid-out text and the box drawn";
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_ui2d_bench_program_program(), install_services, 400000000, frames_input(kFrames));
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> recompiled = test_support::result_words(run.result);
  ASSERT_GE(recompiled.size(), 2u);
  EXPECT_EQ(std::vector<u32>(recompiled.begin(), recompiled.begin() + 2),
            std::vector<u32>(reference.begin(), reference.begin() + 2));
}

}  // namespace
