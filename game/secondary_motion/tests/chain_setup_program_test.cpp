// The set-up program (guest/chain_setup_program.cpp) through ChainUpdateAll: the four-player
// cast for 300 frames leaves one guest RAM (its SHA-256) in two recompiled runs, and both casts
// leave the same bones under qemu-mipsel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_chain_setup_program_program.h"
#include "kelprun/sha256.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 300, kBones = 160;

std::vector<u8> input(u32 frames, u32 mode) {
  const u32 head[2] = {frames, mode};
  return {reinterpret_cast<const u8*>(head), reinterpret_cast<const u8*>(head) + sizeof head};
}

// The frames, the fighter count and a word per fighter and bone; empty when shorter.
std::vector<u8> written(const std::vector<u8>& bytes) {
  if (bytes.size() < 8) return {};
  u32 fighters = 0;
  std::memcpy(&fighters, bytes.data() + 4, 4);
  const std::size_t size = 8 + std::size_t{4} * kBones * fighters;
  if (fighters == 0 || size > bytes.size()) return {};
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

u32 word(const std::vector<u8>& bytes, std::size_t k) {
  u32 w = 0;
  std::memcpy(&w, bytes.data() + 4 * k, 4);
  return w;
}

struct SetupRun {
  std::vector<u8> output;
  std::string ram_sha256;
};

SetupRun run(u32 frames, u32 mode) {
  SetupRun out;
  const test_support::RecompiledRun r = test_support::run_recompiled(
      game_chain_setup_program_program(), test_support::install_game_program_services, 2000000000,
      input(frames, mode), [&](kelprun::Runtime& runtime) {
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
      });
  EXPECT_EQ(r.stop_reason, test_support::kThreadReturned);
  out.output = written(r.result);
  return out;
}

TEST(ChainSetupProgram, FourPlayersLeaveOneRamAndBothCastsTheSameBonesUnderQemu) {
  const SetupRun first = run(kFrames, 1), second = run(kFrames, 1);
  ASSERT_FALSE(first.output.empty());
  EXPECT_EQ(word(first.output, 0), kFrames);
  EXPECT_EQ(word(first.output, 1), 4u);
  EXPECT_EQ(second.ram_sha256, first.ram_sha256) << "a second run";
  for (u32 mode : {0u, 1u}) {
    const SetupRun recompiled = mode == 1 ? first : run(kFrames, mode);
    const std::vector<u8> reference = written(
        test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_CHAIN_SETUP_PROGRAM_LINUX_ELF, input(kFrames, mode)));
    ASSERT_EQ(reference.size(), recompiled.output.size()) << "qemu-mipsel, mode " << mode;
    EXPECT_EQ(reference, recompiled.output) << test_support::first_word_difference(recompiled.output, reference);
  }
}

TEST(ChainSetupProgram, TheFramesMoveChainsAndExtraJoints) {
  const SetupRun one = run(1, 0), many = run(kFrames, 0);
  ASSERT_FALSE(one.output.empty());
  ASSERT_FALSE(many.output.empty());
  // Character 12's hair (nodes 120 and 121) and its upper-arm extra (node 30) differ after
  // the frames; so does 62's hair (fighter 1, node 120).
  for (std::size_t bone : {std::size_t{2 + 30}, std::size_t{2 + 120}, std::size_t{2 + 121},
                           std::size_t{2 + kBones + 120}}) {
    EXPECT_NE(word(one.output, bone), word(many.output, bone)) << "word " << bone;
  }
}

}  // namespace
