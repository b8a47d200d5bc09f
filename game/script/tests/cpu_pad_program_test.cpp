// A computer fighter's script steering its virtual pad for 120 frames on the booted kernel
// (guest/cpu_pad_program.cpp): the pad word of every frame equals a host model's run of the
// script's draws on its seeded generator, and two runs leave the same RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cpu_model.h"
#include "game_script_cpu_pad_program_program.h"
#include "kelprun/sha256.h"
#include "support/booted_run.h"
#include "support/clock_at_zero.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 120, kSeed = 610839777u, kLevel = 200;
constexpr u32 kFunctionButton = 0x1000000u;

struct PadRun {
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::string ram_digest;
};

PadRun run_once() {
  PadRun out;
  // The maths tables' clock read answers tick 0: no other service is called.
  out.run = test_support::run_booted(
      game_script_cpu_pad_program_program(), test_support::register_clock_at_zero, 200000000,
      [&](kelprun::Runtime& runtime) {
        out.ram_digest = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
      });
  // The frames' count, then their words.
  std::vector<u32> result(out.run.result.size() / 4);
  if (!result.empty()) std::memcpy(result.data(), out.run.result.data(), result.size() * 4);
  if (!result.empty() && result[0] < result.size()) out.words.assign(result.begin() + 1, result.begin() + 1 + result[0]);
  return out;
}

// The script's turns on the host: a choice by level (weights (adj + base) x 10) presses one
// of three sets with the function button, held for a drawn one or two frames.
std::vector<u32> model_words() {
  const std::vector<u32> entries = {0x00800400u, 0xFFC00200u, 0x00100300u};
  const u32 buttons[3] = {0x10, 0x24, 0x80};
  cpu_model::Generator generator{kSeed};
  std::vector<u32> words;
  while (words.size() < kFrames) {
    const u32 word = buttons[cpu_model::model_choice(108, entries, kLevel, generator)] | kFunctionButton;
    const int32_t length = (2 * generator.range(0, 256) >> 8) + 1;
    for (int32_t i = 0; i < length && words.size() < kFrames; ++i) words.push_back(word);
  }
  return words;
}

TEST(GameScriptCpuPad, AScriptSteersItsPadFor120FramesAsTheModelDoes) {
  const PadRun first = run_once();
  ASSERT_EQ(first.run.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<u32> expected = model_words();
  ASSERT_EQ(first.words.size(), expected.size());
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    EXPECT_EQ(first.words[frame], expected[frame]) << "frame " << frame;
  }
  // Every one of the three sets is pressed in the run.
  for (const u32 set : {0x10u, 0x24u, 0x80u}) {
    EXPECT_NE(std::find(first.words.begin(), first.words.end(), set | kFunctionButton), first.words.end()) << set;
  }
  const PadRun second = run_once();
  EXPECT_EQ(second.words, first.words);
  EXPECT_EQ(second.ram_digest, first.ram_digest);
}

}  // namespace
