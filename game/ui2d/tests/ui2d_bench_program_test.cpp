// The 2D benchmark's frame program (guest/ui2d_bench_program.cpp) recompiled and under
// qemu-mipsel, its menu and battle frames: every frame's list held, and both builds wrote lists
// of the same length.
#include <gtest/gtest.h>

#include <vector>

#include "game_ui2d_bench_program_program.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"
#include "ui2d_bench_input.h"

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

TEST(Ui2dBenchProgram, BothBuildsDrawTheFramesAlike) {
  struct Case {
    ui2d_test::BenchScene scene;
    const char* drawn;
    std::vector<u32> in_use;  // the battle's instances, actors and items after the frames
  };
  const Case cases[] = {
      {ui2d_test::kMenuScene, "three layouts, the laid-out text and the box drawn", {}},
      {ui2d_test::kBattleScene, "the HUD, the instances' sprites and the scene's parts drawn", {8u << 16 | 32u << 8 | 80u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    const std::vector<u8> input = ui2d_test::bench_input(c.scene, kFrames);
    const std::vector<u32> reference = test_support::result_words(
        test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_UI2D_BENCH_PROGRAM_LINUX_ELF, input));
    ASSERT_GE(reference.size(), 2u);
    EXPECT_EQ(reference[0], kFrames) << "every frame's list held";
    EXPECT_GT(reference[1], 1000u) << c.drawn;
    const std::size_t words = 2 + c.in_use.size();  // the words the program put
    ASSERT_GE(reference.size(), words);
    EXPECT_EQ(std::vector<u32>(reference.begin() + 2, reference.begin() + words), c.in_use);
    const test_support::RecompiledRun run =
        test_support::run_recompiled(game_ui2d_bench_program_program(), install_services, 400000000, input);
    EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
    const std::vector<u32> recompiled = test_support::result_words(run.result);
    ASSERT_GE(recompiled.size(), words);
    EXPECT_EQ(std::vector<u32>(recompiled.begin(), recompiled.begin() + words),
              std::vector<u32>(reference.begin(), reference.begin() + words));
  }
}

}  // namespace
