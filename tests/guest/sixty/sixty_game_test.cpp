// The game's script contexts and layout parts under the 60 Hz mode (sixty_game): a context's
// wait rate of a whole frame is halved by the start conversion, at SeqInit once the mode acts
// and at the script step, one already at half is left alone and not counted; a layout part
// with a lifetime of 10 lives 20 frames; the game's pacing makes 60 frames a virtual second with
// the pacing mode word kept at 3; with TALVOK_60HZ=0 nothing changes: the part lives 10 frames
// and the game's own pacing mode 1 makes 30 frames a second.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "program_labels.h"
#include "sixty_game_program.h"
#include "support/booted_drawing.h"
#include "support/scoped_environment.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/frame_hooks.h"

namespace {

using kelprun::u32;

constexpr u32 kWhole = 0x100, kHalf = 0x80;
constexpr std::size_t kFrames = 8;
constexpr double kVblankUs = 16683.0;  // a vertical blank of virtual time

struct GameRun {
  std::string stop;
  std::vector<u32> words;
  std::string log;  // standard output of the set-up and the run
  std::string summary;
};

GameRun run_game(const char* sixty_hz) {
  test_support::ScopedEnvironment env;
  // The mode starts after the first contexts were set up, a few frames into the run.
  env.set("TALVOK_60HZ", sixty_hz).set("TALVOK_DEV", "1").set("TALVOK_DEV_60HZ_AT", "120");
  const sixty_test::ProgramLabels labels = sixty_test::program_labels(sixty_game_program().psp_elf);
  GameRun out;
  testing::internal::CaptureStdout();
  const test_support::RecompiledRun run = test_support::run_booted_drawing(
      sixty_game_program(),
      [&](kelprun::Runtime&) {
        kelprun::set_before_dispatch_hook(
            [](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx, u32 pc, u32) { talvok::determinism_before_call(rt, ctx, pc); });
        kelprun::set_after_dispatch_hook(
            [](kelprun::Runtime& rt, kelprun::AllegrexContext&, u32 pc, u32) { talvok::determinism_after_call(rt, pc); });
        kelprun::set_dispatch_watch(talvok::determinism_watched_calls());
        talvok::determinism_setup(talvok::bind_sixty_hz_sites(labels.binder()));
      },
      100000000);
  out.log = testing::internal::GetCapturedStdout();
  std::ostringstream summary;
  talvok::print_determinism_summary(summary);
  out.summary = summary.str();
  kelprun::reset_dispatch_state();
  talvok::reset_frame_hooks();
  talvok::reset_determinism_state();
  out.stop = run.stop_reason;
  out.words = test_support::result_words(run.result);
  return out;
}

int counted(const std::string& text, const std::string& pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
}

TEST(SixtyHzGame, ScriptWaitRatesAreHalvedOnceAndALayoutPartLivesTwiceTheFrames) {
  const GameRun run = run_game(nullptr);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.log;
  ASSERT_GE(run.words.size(), 2 + kFrames + 4);
  EXPECT_NE(run.log.find("[determinism] 60 Hz rescaling: 10 of 110 rules bound"), std::string::npos) << run.log;
  // Set up while the mode waits: kept; the half one was set by the program.
  EXPECT_EQ(run.words[0], kWhole);
  EXPECT_EQ(run.words[1], kHalf);
  // The start conversion halves it at one frame's end, a few frames in.
  const std::vector<u32> frames(run.words.begin() + 2, run.words.begin() + 2 + kFrames);
  const auto converted = std::find(frames.begin(), frames.end(), kHalf);
  ASSERT_NE(converted, frames.end()) << "the mode started within the frames";
  EXPECT_NE(converted, frames.begin()) << "not before the start time: " << run.log;
  EXPECT_TRUE(std::all_of(frames.begin(), converted, [](u32 step) { return step == kWhole; }));
  EXPECT_TRUE(std::all_of(converted, frames.end(), [](u32 step) { return step == kHalf; }));
  EXPECT_EQ(counted(run.log, R"(\[determinism\] 60 Hz from frame \d+ \(\d+ ms\): (\d+) script wait rates)"), 1)
      << "the one at half is not counted";
  const std::size_t after = 2 + kFrames;
  EXPECT_EQ(run.words[after], kHalf) << "set up while the mode acts";
  EXPECT_EQ(run.words[after + 1], kHalf) << "a whole frame again, halved at the script step";
  EXPECT_EQ(run.words[after + 2], kHalf) << "at half already: left alone";
  EXPECT_EQ(run.words[after + 3], 20u) << "a lifetime of 10";
  ASSERT_GE(run.words.size(), after + 6);
  EXPECT_NEAR(run.words[after + 4], 60 * kVblankUs, kVblankUs) << "60 frames a virtual second";
  EXPECT_EQ(run.words[after + 5], 3u) << "the pacing mode word";
  EXPECT_EQ(counted(run.summary, R"(set \d+ times; (\d+) script wait rates set to 0x80)"), 3) << run.summary;
}

TEST(SixtyHzGame, AtThirtyHzTheRatesAndTheLifetimeAreTheGamesOwn) {
  const GameRun run = run_game("0");
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.log;
  ASSERT_GE(run.words.size(), 2 + kFrames + 4);
  std::vector<u32> expected = {kWhole, kHalf};
  expected.insert(expected.end(), kFrames, kWhole);
  expected.insert(expected.end(), {kWhole, kWhole, kHalf, 10});
  ASSERT_GE(run.words.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<u32>(run.words.begin(), run.words.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_NEAR(run.words[expected.size()], 2 * 60 * kVblankUs, kVblankUs) << "30 frames a virtual second";
  EXPECT_EQ(run.words[expected.size() + 1], 1u) << "the game's own pacing mode";
  EXPECT_EQ(run.summary.find("60 Hz pacing"), std::string::npos) << run.summary;
}

}  // namespace
