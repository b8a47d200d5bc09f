// Ghosts on the test disc, TalvokNative children in developer mode with ghosts the test writes
// into the smart AI's ghost folder. In the training battle the dummy (dummy mode 2) plays the
// ghost that began at the fighters' distance, each of its words (30 a second) on two ticks of
// the 60 Hz battle, and walks, punches, kicks and jumps by it; in the free battle the strongest
// tier with ghost sparring on plays one on the computer's fighter in neutral; a ghost the
// training player records is the dummy's to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai_log.h"
#include "demo_child.h"
#include "held_buttons.h"
#include "recorder_log.h"
#include "support/temp_dir.h"

namespace {

using namespace demo_held;

namespace fs = std::filesystem;

using demo_child::has;
using demo_child::lines_of;
using demo_child::read_text;

// The fighters begin 3 apart.
constexpr float kBattleDistance = 3.0f;

// A .ghost file: "TKGHOST1", the rate, the count, the start distance and the words.
void write_ghost(const fs::path& path, float start_distance, const std::vector<uint32_t>& words) {
  std::string bytes = "TKGHOST1";
  const auto put = [&](uint32_t value) {
    char le[4];
    std::memcpy(le, &value, 4);
    bytes.append(le, 4);
  };
  put(30);
  put(static_cast<uint32_t>(words.size()));
  put(std::bit_cast<uint32_t>(start_distance));
  for (uint32_t word : words) put(word);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A .ghost file as the test reads it back: its rate, start distance and words.
struct GhostFile {
  uint32_t rate = 0;
  float start_distance = 0;
  std::vector<uint32_t> words;
};

GhostFile read_ghost(const fs::path& path) {
  const std::string bytes = read_text(path);
  GhostFile ghost;
  if (bytes.size() < 20 || bytes.compare(0, 8, "TKGHOST1") != 0) {
    ADD_FAILURE() << path << " is not a ghost";
    return ghost;
  }
  const auto word = [&](std::size_t offset) {
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  };
  ghost.rate = word(8);
  ghost.start_distance = std::bit_cast<float>(word(16));
  for (uint32_t i = 0; i < word(12); ++i) ghost.words.push_back(word(20 + 4 * i));
  return ghost;
}

std::vector<uint32_t> repeated(uint32_t word, std::size_t count) { return std::vector<uint32_t>(count, word); }

std::vector<uint32_t> joined(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> words;
  for (const auto& part : parts) words.insert(words.end(), part.begin(), part.end());
  return words;
}

// Each word on two ticks: a ghost of 30 a second in the 60 Hz battle.
std::vector<uint32_t> doubled(const std::vector<uint32_t>& words) {
  std::vector<uint32_t> ticks;
  for (uint32_t word : words) ticks.insert(ticks.end(), 2, word);
  return ticks;
}

// Where `part` first stands in `whole` word for word from `from` on; whole.size() when nowhere.
std::size_t find_run(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& part, std::size_t from = 0) {
  return static_cast<std::size_t>(
      std::search(whole.begin() + static_cast<long>(std::min(from, whole.size())), whole.end(), part.begin(),
                  part.end()) -
      whole.begin());
}

// Every place `part` stands in `whole` word for word, one after the other.
std::vector<std::size_t> find_runs(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& part) {
  std::vector<std::size_t> runs;
  for (std::size_t at = find_run(whole, part); at < whole.size(); at = find_run(whole, part, at + part.size())) {
    runs.push_back(at);
  }
  return runs;
}

float as_float(uint32_t word) { return std::bit_cast<float>(word); }

struct GhostRun {
  test_support::TempDir dir;
  test_support::ChildResult child;
  std::vector<demo_child::RecorderLogRow> player, computer;  // the recorder log's rows of slots 0 and 1
  std::vector<demo_child::AiLogRow> ai;

  fs::path ghosts() const { return dir.path() / "ai" / "ghosts"; }
  std::vector<uint32_t> held(const std::vector<demo_child::RecorderLogRow>& rows) const {
    std::vector<uint32_t> words;
    for (const auto& row : rows) words.push_back(row.held);
    return words;
  }
  std::vector<uint32_t> held() const { return held(computer); }
  // The AI log's row of a frame; null when the brain logged none.
  const demo_child::AiLogRow* ai_row(int frame) const {
    const auto row = std::find_if(ai.begin(), ai.end(), [&](const auto& r) { return r.frame == frame; });
    return row == ai.end() ? nullptr : &*row;
  }
  // The computer's attack started within 8 ticks from its tick `from`.
  bool attack_started(std::size_t from) const {
    return from < computer.size() && demo_child::attack_started(ai, computer[from].frame);
  }
  bool jumped(std::size_t from) const {
    for (std::size_t i = from; i < computer.size() && i <= from + 10; ++i) {
      if (as_float(computer[i].y) > 0.0f) return true;
    }
    return false;
  }
};

void play_ghost(GhostRun& run, const std::string& input, const char* dispatches, test_support::ChildEnvironment extra) {
  const fs::path ai_log = run.dir.path() / "ai.csv", rec_log = run.dir.path() / "recorder.csv";
  test_support::ChildEnvironment env = {{"TALVOK_INPUT_SCRIPT", input},
                                        {"TALVOK_DEV_AI_GHOST_DIR", (run.dir.path() / "ai").string()},
                                        {"TALVOK_DEV_AI_TRACE", "1"},
                                        {"TALVOK_DEV_AI_LOG", ai_log.string()},
                                        {"TALVOK_DEV_REC_LOG", rec_log.string()}};
  env.insert(env.end(), extra.begin(), extra.end());
  run.child = demo_child::run(run.dir.path(), dispatches, env);
  for (const auto& row : demo_child::recorder_log_rows(rec_log)) {
    (row.slot == 0 ? run.player : run.computer).push_back(row);
  }
  run.ai = demo_child::ai_log_rows(lines_of(read_text(ai_log)));
}

// The near ghost walks up to the player, punches, kicks and jumps.
constexpr std::size_t kWalk = 20;
const std::vector<uint32_t> kNearGhost = joined({repeated(kForward, kWalk), repeated(0, 2), {kSquare}, repeated(0, 20),
                                                 {kCross}, repeated(0, 15), {kUp}, repeated(0, 20)});
// The index of a word's first tick in the doubled ghost.
std::size_t tick_of(const std::vector<uint32_t>& ghost, uint32_t word) {
  return 2 * static_cast<std::size_t>(std::find(ghost.begin(), ghost.end(), word) - ghost.begin());
}

TEST(DemoGhost, TheTrainingDummyPlaysTheGhostBegunAtItsDistanceWordForWordAndActsByIt) {
  GhostRun run;
  write_ghost(run.ghosts() / "near.ghost", kBattleDistance, kNearGhost);
  // Begun at 10: outside 3 ± max(0.35 × 3, 0.6), so not a candidate at the battle's start.
  write_ghost(run.ghosts() / "far.ghost", 10.0f, repeated(kBack, 40));
  play_ghost(run, demo_child::kTrainingStart, "400000", {{"TALVOK_DEV_AI_DUMMY", "2"}});
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(has(run.child.out, "[replay] battle begins: mode 8 (training)")) << run.child.out;
  EXPECT_TRUE(has(run.child.out, "[smart-ai] 2 ghost(s) loaded from ")) << run.child.out;
  const std::size_t first = run.child.out.find("[smart-ai] slot 1 plays ghost ");
  ASSERT_NE(first, std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.substr(first, run.child.out.find('\n', first) - first), "[smart-ai] slot 1 plays ghost near");

  // From the battle's first tick the dummy holds the ghost's words, each on two ticks.
  const std::vector<uint32_t> ticks = doubled(kNearGhost);
  ASSERT_GT(run.computer.size(), ticks.size());
  const std::vector<uint32_t> held = run.held();
  EXPECT_EQ(std::vector<uint32_t>(held.begin(), held.begin() + static_cast<long>(ticks.size())), ticks);

  // And acts by them: it walks up to the player, its punch and kick start, it jumps, and the
  // player is hit.
  EXPECT_LT(as_float(run.computer[2 * kWalk].x), as_float(run.computer[0].x) - 1.5f) << "walked toward the player";
  EXPECT_TRUE(run.attack_started(tick_of(kNearGhost, kSquare))) << "the punch";
  EXPECT_TRUE(run.attack_started(tick_of(kNearGhost, kCross))) << "the kick";
  EXPECT_TRUE(run.jumped(tick_of(kNearGhost, kUp))) << "the jump";
  EXPECT_GT(demo_child::damage_taken(run.child.out, "player"), 0) << run.child.out;
}

TEST(DemoGhost, TheStrongestTierSparsWithAGhostOnTheComputersFighterInTheFreeBattle) {
  GhostRun run;
  const std::vector<uint32_t> spar =
      joined({repeated(kForward, 6), {0}, {kCross}, repeated(0, 20), {kUp}, repeated(0, 16)});
  write_ghost(run.ghosts() / "spar.ghost", kBattleDistance, spar);
  play_ghost(run, demo_child::kFreeBattle, "520000", {{"TALVOK_DEV_AI_TIER", "6"}, {"TALVOK_DEV_AI_GHOSTS", "1"}});
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(has(run.child.out, "[smart-ai] CPU difficulty VELDRANOX (forced), ghost sparring on")) << run.child.out;
  EXPECT_TRUE(has(run.child.out, "[smart-ai] slot 1 plays ghost spar\n")) << run.child.out;

  // Each time the brain plays the ghost the computer's fighter holds its words, each on two
  // ticks, as the brain gave them.
  const std::vector<uint32_t> held = run.held(), ticks = doubled(spar);
  const std::vector<std::size_t> plays = find_runs(held, ticks);
  ASSERT_FALSE(plays.empty()) << "the ghost's words are not held in a row";
  for (std::size_t at : plays) {
    for (std::size_t i = at; i < at + ticks.size(); ++i) {
      const auto* row = run.ai_row(run.computer[i].frame);
      ASSERT_NE(row, nullptr) << "frame " << run.computer[i].frame;
      EXPECT_EQ(row->buttons, held[i]) << "frame " << run.computer[i].frame;
    }
  }
  // The brain may start a ghost while its fighter is still in the air (a sidestep is the
  // disc's jump), where the kick cannot start: every play whose kick comes with the fighter on
  // the ground kicks, there is at least one, and the ghost's jump comes out in a play.
  std::size_t grounded = 0, jumps = 0;
  for (std::size_t at : plays) {
    if (run.jumped(at + tick_of(spar, kUp))) ++jumps;
    const std::size_t kick = at + tick_of(spar, kCross);
    if (as_float(run.computer[kick].y) > 0.0f) continue;
    ++grounded;
    EXPECT_TRUE(run.attack_started(kick)) << "the kick at frame " << run.computer[kick].frame;
  }
  EXPECT_GT(grounded, 0u) << "no play kicks on the ground";
  EXPECT_GT(jumps, 0u) << "no play's jump came out";
}

// The training player's own ghost: recorded from GPU frame 560 to 860 while it walks up,
// punches, kicks, jumps and walks back, it holds the player's 300 words of those ticks (60 a
// second) and the distance 3 the fighters began at; a second training battle's dummy plays it
// from its first tick word for word, and its punch and kick hit the standing player.
TEST(DemoGhost, ATrainingPlayersRecordedGhostIsPlayedByTheDummyWordForWord) {
  GhostRun recorded;
  play_ghost(recorded,
             demo_child::kTrainingStart +
                 ",10600-11200:RIGHT,11500-11600:SQUARE,12500-12600:CROSS,13300-13400:UP,"
                 "14000-14500:LEFT",
             "400000", {{"TALVOK_DEV_AI_GHOST_REC", "560:860"}});
  ASSERT_EQ(recorded.child.exit_code, 0) << recorded.child.out << recorded.child.err;
  EXPECT_TRUE(has(recorded.child.out, "[smart-ai] recording a ghost of player 1\n")) << recorded.child.out;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(recorded.ghosts(), ec)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << recorded.child.out;
  const std::string name = files[0].stem().string();
  EXPECT_EQ(name.rfind("ghost-", 0), 0u) << name;
  EXPECT_TRUE(has(recorded.child.out, "[smart-ai] ghost " + name + " (300 ticks) -> " + files[0].string() + "\n"))
      << recorded.child.out;
  const GhostFile ghost = read_ghost(files[0]);
  EXPECT_EQ(ghost.rate, 60u);
  EXPECT_EQ(ghost.start_distance, kBattleDistance);
  ASSERT_EQ(ghost.words.size(), 300u);
  const std::vector<uint32_t> player = recorded.held(recorded.player);
  const std::size_t at = find_run(player, ghost.words);
  ASSERT_LT(at, player.size()) << "the ghost is not the player's words";
  EXPECT_EQ(recorded.player[at].frame, 560);
  for (uint32_t word : {kForward, kSquare, kCross, kUp, kBack}) {
    EXPECT_NE(std::find(ghost.words.begin(), ghost.words.end(), word), ghost.words.end()) << word;
  }

  GhostRun dummy;
  fs::create_directories(dummy.ghosts());
  fs::copy_file(files[0], dummy.ghosts() / files[0].filename());
  play_ghost(dummy, demo_child::kTrainingStart, "400000", {{"TALVOK_DEV_AI_DUMMY", "2"}});
  ASSERT_EQ(dummy.child.exit_code, 0) << dummy.child.out << dummy.child.err;
  EXPECT_TRUE(has(dummy.child.out, "[smart-ai] slot 1 plays ghost " + name + "\n")) << dummy.child.out;
  const std::vector<uint32_t> held = dummy.held();
  ASSERT_GE(held.size(), ghost.words.size());
  EXPECT_EQ(std::vector<uint32_t>(held.begin(), held.begin() + static_cast<long>(ghost.words.size())), ghost.words);
  EXPECT_GT(demo_child::damage_taken(dummy.child.out, "player"), 0) << dummy.child.out;
}

}  // namespace
