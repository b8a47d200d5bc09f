// The host's own brain on the test disc's free battle, TalvokNative children in developer
// mode: the first side is the pad's (it walks back), the second the computer's. At the
// strongest tier every tick of the computer's fighter is a line of the AI log, the word the
// brain stored is the fighter's raw pad word that frame, its presses come out as actions, the
// statistics count the log's ticks, and two runs log alike; at tier 0 the game's own AI plays
// and nothing is logged. Against a scripted player its decisions come out as the computer's
// actions (guards or a sidestep, strings, punishes, anti-airs; blocked strings and frame traps
// against a guarding player; Ruzi Bursts out of the player's throws with the gauge the damage
// filled), its plans are the route builder's from its seeded generator, its statistics line
// says what its log counts, and such a battle's replay plays back tick for tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ai_log.h"
#include "ai_log_stats.h"
#include "ai_plans.h"
#include "demo_child.h"
#include "held_buttons.h"
#include "recorder_log.h"
#include "shared/fighter_object.h"
#include "support/temp_dir.h"
#include "talvok_guest_addresses.h"

namespace {

using namespace demo_held;

namespace fs = std::filesystem;

using demo_child::AiLogRow;
using demo_child::has;
using demo_child::lines_of;
using demo_child::read_text;

// Past the first round with room: the cap's frame moves as the game's code changes.
constexpr const char* kAiDispatches = "520000";

struct AiRun {
  test_support::TempDir dir;
  test_support::ChildResult child;
  std::vector<std::string> lines;  // the log's, header first
  std::vector<AiLogRow> rows;
  std::vector<demo_child::RecorderLogRow> fighters;  // the recorder log's rows

  fs::path memory(int frame) const { return dir.path() / ("memory_" + std::to_string(frame) + ".bin"); }
};

// The free battle with the smart AI forced to `tier`, the guest's user memory dumped at `frames`.
void play_tier(AiRun& run, const char* tier, const std::vector<int>& frames = {},
               const std::string& input = demo_child::kFreeBattle) {
  const fs::path log = run.dir.path() / "ai.csv", rec_log = run.dir.path() / "recorder.csv";
  test_support::ChildEnvironment env = {{"TALVOK_INPUT_SCRIPT", input},
                                        {"TALVOK_DEV_AI_TIER", tier},
                                        {"TALVOK_DEV_AI_LOG", log.string()},
                                        {"TALVOK_DEV_AI_TRACE", "1"},
                                        {"TALVOK_DEV_REC_LOG", rec_log.string()}};
  std::string dumps;
  for (int frame : frames) dumps += (dumps.empty() ? "" : ",") + std::to_string(frame) + "=" + run.memory(frame).string();
  if (!dumps.empty()) env.push_back({"TALVOK_MEMORY_DUMP", dumps});
  run.child = demo_child::run(run.dir.path(), kAiDispatches, env);
  run.lines = lines_of(read_text(log));
  run.rows = demo_child::ai_log_rows(run.lines);
  run.fighters = demo_child::recorder_log_rows(rec_log);
}

// A word of a fighter (by its object slot: 0 the player's, 1 the computer's) in a memory dump.
uint32_t fighter_word_in(const fs::path& dump, int slot, std::size_t offset) {
  std::ifstream in(dump, std::ios::binary);
  const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  auto word = [&](uint32_t address) {
    uint32_t value = 0;
    const std::size_t at = address - 0x08800000u;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  const uint32_t fighter = word(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4);
  return fighter == 0 ? 0xDEADBEEFu : word(fighter + static_cast<uint32_t>(offset));
}

uint32_t computer_raw_word(const fs::path& dump) {
  return fighter_word_in(dump, 1, offsetof(FighterObject, input.pad_raw));
}

// The smart AI's lines of a run's output (set-up, trace, statistics).
std::vector<std::string> smart_ai_lines(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(out)) {
    if (line.rfind("[smart-ai] ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The trace's lines of the game's CPU level routine.
std::vector<std::string> cpu_level_lines(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& line : smart_ai_lines(out)) {
    if (line.rfind("[smart-ai] CPU level: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The first frame of each distinct word the brain pressed, at most `count`.
std::vector<int> press_frames(const std::vector<AiLogRow>& rows, std::size_t count) {
  std::vector<int> frames;
  std::vector<uint32_t> seen;
  for (const AiLogRow& row : rows) {
    if (frames.size() == count) break;
    if (row.buttons == 0 || std::find(seen.begin(), seen.end(), row.buttons) != seen.end()) continue;
    seen.push_back(row.buttons);
    frames.push_back(row.frame);
  }
  return frames;
}

TEST(DemoSmartAi, TheStrongestTierPlaysTheComputersFighterByItsLogAndTwoRunsLogAlike) {
  AiRun first;
  play_tier(first, "6");
  ASSERT_EQ(first.child.exit_code, 0) << first.child.out << first.child.err;
  EXPECT_TRUE(has(first.child.out, "[smart-ai] CPU difficulty VELDRANOX (forced)")) << first.child.out;
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines[0], demo_child::kAiLogHeader);
  ASSERT_GT(first.rows.size(), 300u) << "a line a tick of the round";
  for (std::size_t i = 0; i < first.rows.size(); ++i) {
    EXPECT_EQ(first.rows[i].slot, 1) << "only the computer's side is the brain's: " << first.lines[i + 1];
    if (i > 0) {
      EXPECT_EQ(first.rows[i].frame, first.rows[i - 1].frame + 1) << first.lines[i + 1];
    }
  }
  const std::string ticks = "[smart-ai] slot 1: " + std::to_string(first.rows.size()) + " ticks, ";
  EXPECT_TRUE(has(first.child.out, ticks)) << ticks << "\n" << first.child.out;

  // A decision's press comes out: within ten ticks the fighter's action changes.
  bool came_out = false;
  for (std::size_t i = 0; i < first.rows.size() && !came_out; ++i) {
    if (first.rows[i].why.empty()) continue;
    for (std::size_t j = i + 1; j < first.rows.size() && j <= i + 10; ++j) {
      if (first.rows[j].action != first.rows[i].action) came_out = true;
    }
  }
  EXPECT_TRUE(came_out) << "no decision changed the computer's action";

  // The second run, its memory dumped where the first pressed each of its words first: the
  // same log, and each stored word is the word the game's fighter holds that frame.
  const std::vector<int> frames = press_frames(first.rows, 4);
  ASSERT_EQ(frames.size(), 4u) << "the brain presses buttons in the round";
  AiRun second;
  play_tier(second, "6", frames);
  ASSERT_EQ(second.child.exit_code, 0) << second.child.out << second.child.err;
  EXPECT_EQ(second.lines, first.lines);
  for (int frame : frames) {
    const auto row =
        std::find_if(first.rows.begin(), first.rows.end(), [&](const AiLogRow& r) { return r.frame == frame; });
    EXPECT_EQ(computer_raw_word(second.memory(frame)), row->buttons) << "frame " << frame;
  }
}

TEST(DemoSmartAi, AtTierZeroTheGamesOwnAiPlaysAndNothingIsLogged) {
  AiRun run;
  play_tier(run, "0");
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(has(run.child.out, "[smart-ai] CPU difficulty GAME'S OWN (forced)")) << run.child.out;
  EXPECT_TRUE(run.rows.empty()) << run.lines.size() << " lines";
  EXPECT_FALSE(has(run.child.out, "[smart-ai] slot ")) << run.child.out;
  // The game's level stands: the level routine's calls are traced, none given a level.
  const std::vector<std::string> levels = cpu_level_lines(run.child.out);
  EXPECT_FALSE(levels.empty()) << run.child.out;
  for (const std::string& line : levels) EXPECT_FALSE(has(line, ", given ")) << line;
  // The game's computer still fights: the pad's side is knocked out in the round.
  const std::regex took(R"(\[smart-ai\] battle over \(GAME'S OWN\): player side took ([0-9]+) damage)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.child.out, match, took)) << run.child.out;
  EXPECT_GT(std::stoi(match[1]), 0);
}

// The disc's fighter's action while it holds down.
constexpr const char* kDownAction = "6";

// The decisions of a run's log, each checked against both fighters' state in its frame (the
// recorder log's): every logged word is the word the computer's fighter holds; a guard holds
// back while the player's attack is under way; a string, punish or frame trap that presses the
// punch or the kick while the fighter is free (its set idle, on the ground) starts the attack;
// an anti-air presses circle while the player is in the air (the disc's fighter has no move for
// circle alone); a sidestep's fresh press of up or down alone while free comes out: up (the
// disc's sidestep is its jump) jumps, down takes the fighter's down action; a frame
// trap comes after a blocked route. (The disc's pad fighter keeps the
// guarding play state once it has guarded, so blocks are counted apart while it holds back.)
struct Decisions {
  std::vector<std::string> kinds;  // the log's reasons, each once
  int guards = 0, attacks = 0, anti_airs = 0, sidesteps = 0, blocked = 0, blocked_holding_back = 0, frame_traps = 0;
};

Decisions check_decisions(const AiRun& run) {
  const auto fighter_row = [&](int slot, int frame) -> const demo_child::RecorderLogRow* {
    const auto row = std::find_if(run.fighters.begin(), run.fighters.end(),
                                  [&](const auto& r) { return r.slot == slot && r.frame == frame; });
    return row == run.fighters.end() ? nullptr : &*row;
  };
  Decisions d;
  uint32_t previous = 0;
  // A press in the battle's last ticks has no log left to come out in.
  const int last_seen = run.rows.empty() ? 0 : run.rows.back().frame - 10;
  for (const AiLogRow& row : run.rows) {
    SCOPED_TRACE("frame " + std::to_string(row.frame) + " " + row.why);
    const auto* computer = fighter_row(1, row.frame);
    const auto* player = fighter_row(0, row.frame);
    if (computer == nullptr || player == nullptr) {
      ADD_FAILURE() << "no recorder row";
      continue;
    }
    EXPECT_EQ(computer->held, row.buttons);
    if (!row.why.empty() && std::find(d.kinds.begin(), d.kinds.end(), row.why) == d.kinds.end()) {
      d.kinds.push_back(row.why);
    }
    const bool attack = row.why == "string" || row.why == "punish" || row.why == "frame trap";
    if (row.why == "guard") {
      ++d.guards;
      EXPECT_EQ(row.buttons, kBack);
      EXPECT_NE(row.opponent_phase, 0u) << "the player's attack is under way";
    } else if (attack && (row.buttons & (kSquare | kCross)) != 0 && row.phase == 0 && computer->y == 0 &&
               row.frame <= last_seen) {
      ++d.attacks;
      EXPECT_TRUE(demo_child::attack_started(run.rows, row.frame)) << "the attack did not start";
    } else if (row.why == "anti-air") {
      ++d.anti_airs;
      EXPECT_EQ(row.buttons, kCircle);
      EXPECT_GT(std::bit_cast<float>(player->y), 0.0f) << "the player is in the air";
    } else if (row.why == "route blocked") {
      ++d.blocked;
      if ((player->held & kBack) != 0) ++d.blocked_holding_back;
    }
    const bool fresh = row.buttons != previous;
    if (fresh && (row.buttons == kUp || row.buttons == kDown) && row.phase == 0 && computer->y == 0 &&
        row.frame <= last_seen) {
      ++d.sidesteps;
      if (row.buttons == kUp) {
        const bool jumped = std::any_of(run.fighters.begin(), run.fighters.end(), [&](const auto& r) {
          return r.slot == 1 && r.frame > row.frame && r.frame <= row.frame + 10 && std::bit_cast<float>(r.y) > 0.0f;
        });
        EXPECT_TRUE(jumped) << "up pressed, no jump";
      } else {
        const bool down = std::any_of(run.rows.begin(), run.rows.end(), [&](const AiLogRow& r) {
          return r.frame > row.frame && r.frame <= row.frame + 10 && r.action == kDownAction;
        });
        EXPECT_TRUE(down) << "down pressed, no down action";
      }
    }
    previous = row.buttons;
    if (row.why == "frame trap") {
      ++d.frame_traps;
      EXPECT_GT(d.blocked, 0) << "a frame trap before any blocked route";
    }
  }
  return d;
}

void expect_kinds(const Decisions& d, std::initializer_list<const char*> kinds) {
  for (const char* kind : kinds) EXPECT_NE(std::find(d.kinds.begin(), d.kinds.end(), kind), d.kinds.end()) << kind;
}

// The player's fighter walks up to the computer's, punches now and then and jumps seven
// times, at moments apart, so some jump finds the computer's fighter free whatever it drew.
const std::string kPlayerFights = demo_child::kFreeBattleStart +
                                  ",8300-8700:RIGHT,9000-9100:SQUARE,10000-10100:SQUARE,10500-10600:UP,11000-11100:SQUARE,"
                                  "12000-12100:UP,13000-13100:SQUARE,14000-14100:UP,14500-14600:SQUARE,15000-15100:SQUARE,"
                                  "15500-15600:UP,16500-16600:SQUARE,17200-17300:UP,18000-18100:UP,18800-18900:UP";
// The player's fighter steps toward the computer's and holds back, again and again (0.3 s and
// 0.5 s): short steps keep it within the computer's reach whatever the brain draws, so the
// attacks that come while it holds back are guarded. The steps alternate, so should the
// computer's fighter stand on the other side, the other half guards.
std::string player_guards() {
  std::string input = demo_child::kFreeBattleStart;
  for (int t = 8300; t < 16000; t += 800) {
    input += "," + std::to_string(t) + "-" + std::to_string(t + 300) + ":RIGHT," + std::to_string(t + 300) + "-" +
             std::to_string(t + 800) + ":LEFT";
  }
  return input;
}

// The strongest tier against the player who fights: it defends, strings, punishes, anti-airs
// and sidesteps, each coming out as its action. The disc's pad fighter stays in its recovery
// from one attack to the next, never free again, so the brain's defence decision at the
// player's first attack in reach holds for the battle: it guards (most draws at this tier) or
// it sidesteps. Who takes the damage is the draws' and not asserted.
TEST(DemoSmartAi, TheStrongestTiersDecisionsComeOutAsTheComputersActions) {
  AiRun run;
  play_tier(run, "6", {}, kPlayerFights);
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  const Decisions d = check_decisions(run);
  expect_kinds(d, {"string", "punish", "anti-air"});
  if (std::find(d.kinds.begin(), d.kinds.end(), "sidestep") == d.kinds.end()) {
    expect_kinds(d, {"guard"});
    EXPECT_GE(d.guards, 6);
  }
  EXPECT_GE(d.attacks, 5);
  EXPECT_GE(d.anti_airs, 1);
  EXPECT_GE(d.sidesteps, 1);
}

// Against the player who guards: its strings are blocked and frame traps follow.
TEST(DemoSmartAi, TheStrongestTiersStringsAreBlockedByAGuardAndFollowedByFrameTraps) {
  AiRun run;
  play_tier(run, "6", {}, player_guards());
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  const Decisions d = check_decisions(run);
  expect_kinds(d, {"string", "route blocked", "frame trap"});
  EXPECT_GE(d.blocked_holding_back, 3);
  EXPECT_GE(d.frame_traps, 5);
  EXPECT_GE(d.attacks, 5);
  const std::regex routes(R"(\[smart-ai\] slot 1: .* [0-9]+ routes \([0-9]+ confirmed, ([0-9]+) blocked, )");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.child.out, match, routes)) << run.child.out;
  EXPECT_GE(std::stoi(match[1]), d.blocked);
}

// The player's fighter walks at the computer's all battle, pressing circle every 0.4 s: the
// throws that catch the computer free (its attack whiffed, not guarding) knock it down.
std::string player_throws() {
  std::string input = demo_child::kFreeBattleStart + ",8300-19000:RIGHT";
  for (int t = 8600; t < 19000; t += 400) input += "," + std::to_string(t) + "-" + std::to_string(t + 100) + ":CIRCLE";
  return input;
}

constexpr uint32_t kBurstButton = 0x2000000, kDownFlag = 0x100000;
constexpr int kBurstAction = 54, kBurstWatch = 10;

// The strongest tier knocked down by the player's throws: the damage fills the computer's
// gauge (the log's spirit, +656: a share of what it takes and deals), and down with a gauge of
// 1.0 or more it presses the burst button, which comes out as the Ruzi Burst (action 54): the
// fighter is up at once and 1.0 of its gauge is spent. The press is the fighter's raw word
// that tick, and the statistics line counts the bursts and those seen as the log shows them.
TEST(DemoSmartAi, TheStrongestTierBurstsOutOfAKnockDownWithTheGaugeTheBattleFilled) {
  AiRun first;
  play_tier(first, "6", {}, player_throws());
  ASSERT_EQ(first.child.exit_code, 0) << first.child.out << first.child.err;
  const std::vector<AiLogRow>& rows = first.rows;
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().spirit, 0.0f) << "the battle starts with an empty gauge";
  for (const AiLogRow& row : rows) EXPECT_LE(row.spirit, 3.0f) << "frame " << row.frame;

  std::vector<int> burst_frames;
  int came_out = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].why != "ruzi burst") continue;
    SCOPED_TRACE("burst at frame " + std::to_string(rows[i].frame));
    burst_frames.push_back(rows[i].frame);
    EXPECT_EQ(rows[i].buttons, kBurstButton);
    EXPECT_NE(rows[i].flags & kDownFlag, 0u) << "pressed while down";
    EXPECT_GE(rows[i].spirit, 0.8f);
    std::size_t j = i + 1;
    while (j < rows.size() && j <= i + kBurstWatch && demo_child::logged_action(rows[j]) != kBurstAction) ++j;
    if (j >= rows.size() || j > i + kBurstWatch) continue;
    ++came_out;
    EXPECT_GE(rows[i].spirit, 1.0f) << "a burst without the gauge for it";
    EXPECT_EQ(rows[j].flags & kDownFlag, 0u) << "the burst ends the down";
    float lowest = rows[j].spirit;
    for (std::size_t k = j; k < rows.size() && k <= j + 3; ++k) lowest = std::min(lowest, rows[k].spirit);
    EXPECT_LE(lowest, rows[i].spirit - 0.4f) << "the burst spends the gauge";
  }
  ASSERT_GE(came_out, 1) << "no Ruzi Burst came out";
  const auto first_burst =
      std::find_if(rows.begin(), rows.end(), [](const AiLogRow& r) { return r.why == "ruzi burst"; });
  EXPECT_TRUE(std::any_of(rows.begin(), first_burst, [](const AiLogRow& r) { return r.spirit >= 1.0f; }))
      << "the gauge filled before the first burst";

  const std::optional<uint32_t> fighter = demo_child::traced_cpu_fighter(first.child.out, 1);
  ASSERT_TRUE(fighter.has_value()) << first.child.out;
  const std::vector<demo_child::RebuiltPlan> plans = demo_child::rebuild_plans(rows, 1, *fighter, 6);
  const demo_child::LogCounts counts = demo_child::count_log(rows, plans, 6, 0);
  if (const auto unlogged = demo_child::match_stats_line(first.child.out, 1, counts)) {
    demo_child::expect_bounded_by_log(*unlogged, counts);
  }

  // Again with the memory dumped at each press: the same log, the burst word the fighter's.
  AiRun second;
  play_tier(second, "6", burst_frames, player_throws());
  ASSERT_EQ(second.child.exit_code, 0) << second.child.out << second.child.err;
  EXPECT_EQ(second.lines, first.lines);
  for (int frame : burst_frames) {
    EXPECT_EQ(computer_raw_word(second.memory(frame)), kBurstButton) << "frame " << frame;
    // The player's gauge (it never bursts) holds at least its shares of the round's damage: 1 %
    // of a gauge a point taken, 0.5 % a point dealt (more at low life), up to the full 3.0.
    const fs::path dump = second.memory(frame);
    const auto damage = [&](int slot) {
      return static_cast<float>(fighter_word_in(dump, slot, offsetof(FighterObject, damage)));
    };
    const float player_gauge = std::bit_cast<float>(fighter_word_in(dump, 0, offsetof(FighterObject, gauge)));
    EXPECT_GE(player_gauge, std::min(3.0f, 0.01f * damage(0) + 0.005f * damage(1)) - 0.01f)
        << "frame " << frame << ": took " << damage(0) << ", dealt " << damage(1);
  }
}

// Against both scripted players, two runs give the same log and the same smart AI lines; every
// plan the log pressed is one the route builder makes from the brain's generator seeded by its
// slot and traced fighter object, the plans drawn in order; the brain's statistics line says
// what the log counts, and the CPU level given is the tier's.
TEST(DemoSmartAi, TheStrongestTiersPlansComeFromItsSeedAndItsStatisticsFromItsLog) {
  std::vector<std::string> names;
  for (const std::string& input : {kPlayerFights, player_guards()}) {
    AiRun first, second;
    play_tier(first, "6", {}, input);
    play_tier(second, "6", {}, input);
    ASSERT_EQ(first.child.exit_code, 0) << first.child.out << first.child.err;
    ASSERT_EQ(second.child.exit_code, 0) << second.child.out << second.child.err;
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_EQ(smart_ai_lines(second.child.out), smart_ai_lines(first.child.out));
    for (const std::string& line : cpu_level_lines(first.child.out)) EXPECT_TRUE(has(line, ", given 255 (")) << line;

    const std::optional<uint32_t> fighter = demo_child::traced_cpu_fighter(first.child.out, 1);
    ASSERT_TRUE(fighter.has_value()) << first.child.out;
    const std::vector<demo_child::RebuiltPlan> plans = demo_child::rebuild_plans(first.rows, 1, *fighter, 6);
    EXPECT_GE(plans.size(), 10u);
    for (const auto& plan : plans) {
      if (std::find(names.begin(), names.end(), plan.logged.name) == names.end()) names.push_back(plan.logged.name);
    }

    const demo_child::LogCounts counts =
        demo_child::count_log(first.rows, plans, 6, demo_child::count_of(first.child.out, "[smart-ai] slot 1 plays ghost "));
    EXPECT_TRUE(demo_child::has_sides_line(first.child.out, "battle over", "VELDRANOX", counts)) << first.child.out;
    if (const auto unlogged = demo_child::match_stats_line(first.child.out, 1, counts)) {
      demo_child::expect_bounded_by_log(*unlogged, counts);
    }
  }
  for (const char* name : {"string", "punish", "frame trap"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

// The fighting player's battle at the strongest tier, autosaved as a replay, plays back from
// the title tick for tick as it was recorded (the replay log's lines, every check equal), the
// brain staying out while the replay drives the computer's fighter.
TEST(DemoSmartAi, TheStrongestTiersBattlePlaysBackFromItsReplayTickForTick) {
  test_support::TempDir recorded;
  const fs::path record_log = recorded.path() / "record.log";
  const test_support::ChildResult recording =
      demo_child::run(recorded.path(), "800000",
                      {{"TALVOK_INPUT_SCRIPT", kPlayerFights},
                       {"TALVOK_DEV_AI_TIER", "6"},
                       {"TALVOK_DEV_REPLAY_AUTOSAVE", "1"},
                       {"TALVOK_DEV_REPLAY_LOG", record_log.string()}});
  ASSERT_EQ(recording.exit_code, 0) << recording.out << recording.err;
  std::vector<fs::path> replays;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(recorded.path() / "replays", ec)) replays.push_back(entry.path());
  ASSERT_EQ(replays.size(), 1u) << recording.out;

  test_support::TempDir played;
  const fs::path play_log = played.path() / "play.log";
  const test_support::ChildResult playback = demo_child::run(
      played.path(), "800000",
      {{"TALVOK_DEV_REPLAY_PLAY", replays[0].string()}, {"TALVOK_DEV_AI_TIER", "6"}, {"TALVOK_DEV_REPLAY_LOG", play_log.string()}});
  ASSERT_EQ(playback.exit_code, 0) << playback.out << playback.err;
  EXPECT_TRUE(std::regex_search(playback.out, std::regex(R"(\[replay\] playback of .* ended with the battle: [0-9]+ checks, 0 different)")))
      << playback.out;
  EXPECT_FALSE(has(playback.out, "[smart-ai] slot 1: ")) << "the brain drove the replayed fighter";
  const std::vector<std::string> record_lines = lines_of(read_text(record_log)), play_lines = lines_of(read_text(play_log));
  ASSERT_GT(play_lines.size(), 1000u);
  ASSERT_GE(record_lines.size(), play_lines.size());
  for (std::size_t i = 0; i < play_lines.size(); ++i) ASSERT_EQ(play_lines[i], record_lines[i]) << "line " << i;
}

}  // namespace
