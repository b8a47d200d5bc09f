// The chain benchmark's program (guest/chain_bench_program.cpp) for 600 frames: two recompiled
// runs leave one guest RAM (its SHA-256) and the pinned bones, and qemu-mipsel the same bones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_chain_bench_program_program.h"
#include "kelprun/sha256.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
// SHA-256 of the output (frames, bone count, every bone's world matrix) after kFrames frames.
constexpr const char* kBonesSha256 = "d4041dda73e46eddf6fbbf004bfc9f0f6d0a7a53388da2a1be1d0c432552fbb3";

std::vector<u8> input(u32 frames, u32 mode) {
  const u32 head[2] = {frames, mode};
  return {reinterpret_cast<const u8*>(head), reinterpret_cast<const u8*>(head) + sizeof head};
}

// The output's bytes that the program wrote: the frames run, the bone count and every bone's
// world matrix; empty when the output is shorter than its count says.
std::vector<u8> written(const std::vector<u8>& bytes) {
  if (bytes.size() < 8) return {};
  u32 bones = 0;
  std::memcpy(&bones, bytes.data() + 4, 4);
  const std::size_t size = 8 + std::size_t{64} * bones;
  if (size > bytes.size()) return {};
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

u32 frames_run(const std::vector<u8>& bytes) {
  u32 frames = 0;
  if (bytes.size() >= 4) std::memcpy(&frames, bytes.data(), 4);
  return frames;
}

struct ChainRun {
  std::vector<u8> output;
  std::string ram_sha256;
};

ChainRun run(u32 frames) {
  ChainRun out;
  const test_support::RecompiledRun r = test_support::run_recompiled(
      game_chain_bench_program_program(), test_support::install_game_program_services, 2000000000, input(frames, 3),
      [&](kelprun::Runtime& runtime) {
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
      });
  EXPECT_EQ(r.stop_reason, test_support::kThreadReturned);
  out.output = written(r.result);
  return out;
}

TEST(ChainBenchProgram, SixHundredFramesLeaveOneRamAndTheSameBonesUnderQemu) {
  const ChainRun first = run(kFrames), second = run(kFrames);
  ASSERT_FALSE(first.output.empty()) << "every bone's matrix written";
  EXPECT_EQ(frames_run(first.output), kFrames);
  EXPECT_EQ(second.ram_sha256, first.ram_sha256) << "a second run";
  // The bones are pinned: qemu-mipsel runs the same guest code and cannot see a change of the
  // chain code's float operations or of their order, which this digest does.
  EXPECT_EQ(kelprun::sha256_hex(first.output), kBonesSha256);
  const std::vector<u8> reference =
      written(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_CHAIN_BENCH_PROGRAM_LINUX_ELF, input(kFrames, 3)));
  ASSERT_EQ(reference.size(), first.output.size()) << "qemu-mipsel";
  EXPECT_EQ(reference, first.output) << test_support::first_word_difference(first.output, reference);
  // The frames move the chains: a run of one frame leaves another RAM and other bones.
  const ChainRun one = run(1);
  EXPECT_NE(one.ram_sha256, first.ram_sha256);
  EXPECT_NE(one.output, first.output);
}

}  // namespace
