// The test disc's whole flow in a TalvokNative child, followed by its screens: the title's
// script stores which screen is up in the game state record's first word as each opens, and
// the host's watch of that word (TALVOK_DEV_WATCH) logs every change with its frame. A free
// battle runs title, mode menu, character and stage select, READY, two rounds each ended by a
// K.O., the result and the title again; a versus nobody fights ends its one round on TIME UP.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_child.h"
#include "support/temp_dir.h"
#include "talvok_guest_addresses.h"

namespace {

// The screens' words.
constexpr unsigned kTitle = 1, kModeMenu = 2, kCharacterSelect = 3, kStageSelect = 4, kReady = 5, kResult = 64;
constexpr unsigned round_fought(unsigned round) { return 16 + round; }
constexpr unsigned knocked_out(unsigned round) { return 32 + round; }
constexpr unsigned timed_out(unsigned round) { return 48 + round; }

struct Change {
  unsigned from, to;
  long frame;
};

// The watch's lines for the game state record's first word, in the order logged.
std::vector<Change> screen_changes(const std::string& out) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[watch] %X: ", TALVOK_GUEST_GAME_STATE);
  std::vector<Change> changes;
  for (const std::string& line : demo_child::lines_of(out)) {
    if (!line.starts_with(prefix)) continue;
    Change change{};
    const std::size_t frame = line.rfind(", frame ");
    if (std::sscanf(line.c_str() + std::string(prefix).size(), "%X -> %X", &change.from, &change.to) != 2 ||
        frame == std::string::npos) {
      ADD_FAILURE() << "not a watch line: " << line;
      continue;
    }
    change.frame = std::stol(line.substr(frame + 8));
    changes.push_back(change);
  }
  return changes;
}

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

test_support::ChildResult play(const std::string& input, const char* dispatches) {
  test_support::TempDir dir;
  char watched[16];
  std::snprintf(watched, sizeof watched, "%X", TALVOK_GUEST_GAME_STATE);
  return demo_child::run(dir.path(), dispatches, {{"TALVOK_INPUT_SCRIPT", input}, {"TALVOK_DEV_WATCH", watched}});
}

void expect_clean_run(const test_support::ChildResult& child) {
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_TRUE(demo_child::has(child.out, "Runtime stopped: Dispatch limit reached")) << child.out;
  EXPECT_FALSE(demo_child::has(child.out + child.err, "[game] ")) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "did not start")) << child.out;
}

TEST(DemoStates, AFreeBattleGoesFromTheTitleThroughTwoKnockOutsAndTheResultBackToTheTitle) {
  const test_support::ChildResult child = play(demo_child::kFreeBattle, "700000");
  expect_clean_run(child);
  const std::vector<unsigned> want = {kTitle,           kModeMenu,       kCharacterSelect, kStageSelect,
                                      kReady,           round_fought(1), knocked_out(1),   round_fought(2),
                                      knocked_out(2),   kResult,         kTitle};
  EXPECT_EQ(screens_of(child), want);
  // Each round lasts from its banner to its K.O.: the first K.O. comes after READY is confirmed
  // near frame 409, the second round begins once the K.O.'s banner was up a second and a half.
  const std::vector<Change> changes = screen_changes(child.out);
  ASSERT_EQ(changes.size(), want.size());
  EXPECT_GT(changes[6].frame - changes[5].frame, 60) << "the first round was fought";
  EXPECT_EQ(changes[7].frame - changes[6].frame, 90) << "the K.O. banner's ticks";
  EXPECT_GT(changes[8].frame - changes[7].frame, 60) << "the second round was fought";
  EXPECT_EQ(changes[9].frame - changes[8].frame, 90);
  EXPECT_GE(changes[10].frame - changes[9].frame, 120) << "the result's four seconds";
}

TEST(DemoStates, AVersusNobodyFightsEndsItsOnlyRoundOnTimeUpThenTheResultAndTheTitle) {
  const test_support::ChildResult child =
      play("3000-3200:START,4000-4200:DOWN,5000-5200:CROSS,6000-6200:CROSS,7000-7200:CROSS,8000-8200:CROSS",
           "560000");
  expect_clean_run(child);
  const std::vector<unsigned> want = {kTitle, kModeMenu,       kCharacterSelect, kStageSelect, kReady,
                                      round_fought(1), timed_out(1), kResult,  kTitle};
  EXPECT_EQ(screens_of(child), want);
}

// Going back a screen stores the screen gone back to: triangle on the stage select opens the
// character select again, circle there the mode menu.
TEST(DemoStates, GoingBackAScreenLogsTheScreenReturnedTo) {
  const test_support::ChildResult child =
      play("3000-3200:START,5000-5200:CROSS,6000-6200:RIGHT,7000-7200:CROSS,8000-8200:TRIANGLE,9000-9200:CIRCLE",
           "110000");
  expect_clean_run(child);
  const std::vector<unsigned> want = {kTitle, kModeMenu, kCharacterSelect, kStageSelect, kCharacterSelect, kModeMenu};
  EXPECT_EQ(screens_of(child), want);
}

}  // namespace
