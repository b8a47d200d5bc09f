// The chain benchmark's program (guest/chain_bench_program.cpp) for 600 frames: recompiled
// twice and under qemu-mipsel, every build leaves the same bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game_chain_bench_program_program.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;

std::vector<u8> input(u32 frames, u32 mode) {
  const u32 head[2] = {frames, mode};
  return {reinterpret_cast<const u8*>(head), reinterpret_cast<const u8*>(head) + sizeof head};
}

// The output's two words: the frames run and the bones' digest.
std::vector<u32> words(const std::vector<u8>& bytes) {
  std::vector<u32> out(std::min<std::size_t>(bytes.size() / 4, 2));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

void install(kelprun::Runtime& runtime) {
  test_support::install_no_data_cache(runtime);
  test_support::register_clock_at_zero(runtime);
}

TEST(ChainBenchProgram, SixHundredFramesLeaveTheSameBonesInEveryBuild) {
  const std::vector<u8> in = input(kFrames, 3);
  std::vector<std::vector<u32>> outputs;
  for (int run = 0; run < 2; ++run) {
    const test_support::RecompiledRun r =
        test_support::run_recompiled(game_chain_bench_program_program(), install, 2000000000, in);
    ASSERT_EQ(r.stop_reason, test_support::kThreadReturned);
    outputs.push_back(words(r.result));
  }
  ASSERT_EQ(outputs[0].size(), 2u);
  EXPECT_EQ(outputs[0][0], kFrames);
  EXPECT_EQ(outputs[1], outputs[0]) << "a second run";
  EXPECT_EQ(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_CHAIN_BENCH_PROGRAM_LINUX_ELF, in)), outputs[0])
      << "qemu-mipsel";
  // The frames move the chains: a run of one frame leaves other bones.
  const test_support::RecompiledRun one =
      test_support::run_recompiled(game_chain_bench_program_program(), install, 2000000000, input(1, 3));
  EXPECT_NE(words(one.result), outputs[0]);
}

}  // namespace
