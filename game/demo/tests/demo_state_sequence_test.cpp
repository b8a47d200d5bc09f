// The test disc's whole flow in a TalvokNative child, followed by its screens: the title's
// script stores which screen is up in the game state record's first word as each opens, and
// the host's watch of that word (TALVOK_DEV_WATCH) logs every change with its frame. A free
// battle runs title, mode menu, character and stage select, READY, two rounds each ended by a
// K.O., the result and the title again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_screens.h"
#include "support/temp_dir.h"

namespace {

using namespace demo_screens;

// The run's screens in order, each change taking up where the one before left.
std::vector<unsigned> screens_of(const test_support::ChildResult& child) {
  std::vector<unsigned> screens;
  unsigned last = 0;
  long last_frame = 0;
  for (const Change& change : screen_changes(child.out)) {
    EXPECT_EQ(change.from, last) << "a screen's word changed unlogged";
    EXPECT_GE(change.frame, last_frame);
    screens.push_back(change.to);
    last = change.to;
    last_frame = change.frame;
  }
  return screens;
}

// How long each screen stays before the next (60 frames a second): a round more than its
// banner's second, a round's end banner 90 ticks, the result four seconds.
void expect_screen_lengths(const std::vector<Change>& changes) {
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    const unsigned screen = changes[i].to;
    const long frames = changes[i + 1].frame - changes[i].frame;
    SCOPED_TRACE("screen " + std::to_string(screen) + " from frame " + std::to_string(changes[i].frame));
    if (screen > kRoundFought && screen < kKnockedOut) {
      EXPECT_GT(frames, 60);
    } else if (screen > kKnockedOut && screen < kResult) {
      EXPECT_EQ(frames, 90);
    } else if (screen == kResult) {
      EXPECT_GE(frames, 120);
    }
  }
}

struct Flow {
  const char* name;
  std::string input;
  const char* dispatches;
  std::vector<unsigned> screens;
};
void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

// A free battle the computer wins by two K.O.s; a versus nobody fights, its one round ended by
// TIME UP (which decides the match); triangle on the stage select and cross on the character
// select going back a screen each.
const Flow kFlows[] = {
    {"FreeBattle",
     demo_child::kFreeBattle,
     "770000",
     {kTitle, kModeMenu, kCharacterSelect, kStageSelect, kReady, round_fought(1), knocked_out(1), round_fought(2),
      knocked_out(2), kResult, kTitle}},
    {"VersusTimeUp",
     "3700-3900:START,4700-4900:DOWN,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE",
     "630000",
     {kTitle, kModeMenu, kCharacterSelect, kStageSelect, kReady, round_fought(1), timed_out(1), kResult, kTitle}},
    {"GoingBack",
     "3700-3900:START,5700-5900:CIRCLE,6700-6900:RIGHT,7700-7900:CIRCLE,8700-8900:TRIANGLE,9700-9900:CROSS",
     "180000",
     {kTitle, kModeMenu, kCharacterSelect, kStageSelect, kCharacterSelect, kModeMenu}},
};

class DemoStates : public ::testing::TestWithParam<Flow> {};

TEST_P(DemoStates, EveryScreenIsLoggedAsItOpensInTheOrderPlayed) {
  const Flow& flow = GetParam();
  test_support::TempDir dir;
  const test_support::ChildResult child = demo_child::run(
      dir.path(), flow.dispatches, {{"TALVOK_INPUT_SCRIPT", flow.input}, {"TALVOK_DEV_WATCH", watched_word()}});
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_TRUE(demo_child::has(child.out, "Runtime stopped: Dispatch limit reached")) << child.out;
  EXPECT_FALSE(demo_child::has(child.out + child.err, "[game] ")) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "did not start")) << child.out;
  EXPECT_EQ(screens_of(child), flow.screens);
  expect_screen_lengths(screen_changes(child.out));
}

INSTANTIATE_TEST_SUITE_P(Flows, DemoStates, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

}  // namespace
