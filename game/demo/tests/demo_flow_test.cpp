// TalvokNative run as a child on the built-in test disc without a window, played by an input
// script: the demo's screens (title, mode menu, character select, stage select, READY) at
// chosen frames equal their goldens pixel for pixel, the cursors follow the pad, triangle and
// cross go back a screen (circle confirms: the game's own buttons), each move and each screen opened sounds a tone, and no script
// fails to start nor the game stops. From READY a battle runs: the fighters on the stage under
// their life bars, the pad's fighter walking, the computer's walking up to it and punching
// until K.O. in two rounds, or in a versus nobody fighting until TIME UP; the winner, and the
// title again; the same in two runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "demo_child.h"
#include "demo_memory.h"
#include "demo_pictures.h"
#include "kelprun/env.h"
#include "kelprun/sha256.h"
#include "shared/battle_state.h"
#include "shared/fighter_object.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "talvok_guest_addresses.h"

namespace {

namespace fs = std::filesystem;

using demo_pictures::difference;
using demo_pictures::dump_name;
using demo_pictures::golden_difference;

// The pad's presses, in milliseconds of virtual time: the game's frames are 60 a second, but
// the movie before the title shows its pictures at 30 a second and so counts 42 frames fewer
// than its time holds (700 ms): a press at 3700 ms shows from frame 180.
constexpr const char* kForwardPresses =
    "3700-3900:START,4700-4900:DOWN,5700-5900:CIRCLE,6700-6900:RIGHT,7700-7900:CIRCLE,8700-8900:DOWN,"
    "9700-9900:CIRCLE";
constexpr const char* kBackPresses =
    "3700-3900:START,5700-5900:CIRCLE,6700-6900:RIGHT,7700-7900:CIRCLE,8700-8900:TRIANGLE,9700-9900:CROSS";

struct Shot {
  int frame;
  const char* golden;
};

// Each screen 30 frames before the next press, and once the cursor moved: a second apart.
constexpr Shot kForwardShots[] = {
    {150, "title.png"},  {210, "mode_menu.png"},     {270, "mode_menu_versus.png"}, {330, "character_select.png"},
    {390, "character_select_second.png"}, {450, "stage_select.png"}, {510, "stage_select_second.png"},
    {570, "ready.png"},
};
// Untouched, the title shows PRESS START 40 frames of every 60.
constexpr Shot kIdleShots[] = {{150, "title.png"}, {170, "title_blank.png"}};
// Free battle with the first character on the first stage: the computer plays the next one.
constexpr const char* kFirstChoices = "3700-3900:START,5700-5900:CIRCLE,7700-7900:CIRCLE,9700-9900:CIRCLE";
constexpr Shot kFirstChoicesShots[] = {{570, "ready_free_battle.png"}};
// After triangle on the stage select the character select again, after cross there the mode
// menu: each with its cursor on the first row.
constexpr Shot kBackShots[] = {{510, "character_select.png"}, {570, "mode_menu.png"}};
// Down twice on the mode menu: its third row, training.
constexpr const char* kTrainingRow = "3700-3900:START,4700-4900:DOWN,5700-5900:DOWN";
constexpr Shot kTrainingRowShots[] = {{330, "mode_menu_training.png"}};

// The free battle: START, the first mode, character and stage, READY confirmed at frame 420;
// then left on the pad a second (the first side, on the left, walks back) while the computer
// walks up and punches; each punch that lands sounds the hit tone, bursts into sparks at the
// hit, and the fighter hit flashes red and slides back (frame 600, the sparks flying out): K.O. near frame 690; round 2 from frame 780 the same (left
// again), K.O. near frame 1090, the computer wins the match, the title again. The fighters
// stand in guard, walk, punch, reel and fall as their motions play.
constexpr const char* kBattle =
    "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-9700:LEFT,"
    "13700-14700:LEFT";
constexpr Shot kBattleShots[] = {{540, "battle.png"},           {600, "hit.png"},           {720, "knock_out.png"},
                                 {810, "round_two.png"},        {900, "battle_round_two.png"}, {1110, "knock_out_round_two.png"},
                                 {1200, "shina_wins.png"},      {1320, "title.png"}};
// Five screens' tones, then three sounds a landed punch (the battle's hit tone, the hit
// effect's sound, the attack's sound word 0, and the voice of the fighter hit: its hurt
// voice, at a K.O. its K.O. voice): five of 100 to each K.O. of a life of 450, and the
// winner's voice after each K.O.; the memory run's 300000 dispatches end amid the battle,
// after the first K.O.
constexpr int kBattleTones = 37;
constexpr int kBattleMemoryFrame = 600;
// Versus with the second pad untouched and the first stepping forward a moment: nobody
// punches, the round's 600 ticks run out near frame 1080 and the time-out decides the match
// for the first side (equal life ties to it).
constexpr const char* kVersus =
    "3700-3900:START,4700-4900:DOWN,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE,"
    "9700-10000:RIGHT";
constexpr Shot kVersusShots[] = {{1110, "time_up.png"}, {1200, "laixoa_wins.png"}, {1290, "title.png"}};
constexpr int kVersusTones = 6;
// The same versus with the first pad held right for three seconds.
constexpr const char* kVersusPush =
    "3700-3900:START,4700-4900:DOWN,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE,"
    "9700-12700:RIGHT";

struct ChildRun {
  test_support::ChildResult child;
  fs::path shots;
  fs::path folder;
  // The guest's user memory at a frame the run was asked to dump.
  fs::path memory(int frame) const { return folder / ("memory_" + std::to_string(frame) + ".bin"); }
};

ChildRun play_demo(const fs::path& dir, const char* input, const std::string& frames, const char* threads,
         const char* dispatches = "180000" /* about 720 frames */, const std::vector<int>& memory_frames = {},
         const test_support::ChildEnvironment& extra = {}) {
  ChildRun run{{}, dir / "shots", dir};
  test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                        {"TALVOK_MAX_DISPATCHES", dispatches},
                                        {"TALVOK_INPUT_SCRIPT", input},
                                        {"TALVOK_SCREENSHOT_DIR", run.shots.string()},
                                        {"TALVOK_SCREENSHOT_FRAMES", frames},
                                        {"TALVOK_RENDER_THREADS", threads}};
  std::string dumps;
  for (int frame : memory_frames) dumps += (dumps.empty() ? "" : ",") + std::to_string(frame) + "=" + run.memory(frame).string();
  if (!dumps.empty()) env.push_back({"TALVOK_MEMORY_DUMP", dumps});
  env.insert(env.end(), extra.begin(), extra.end());
  run.child = test_support::run_child({TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                      {"TALVOK_ISO", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE"});
  return run;
}

// The dump schedule "first:last:step" with every shot's frame on it.
template <std::size_t N>
std::string frame_schedule(const Shot (&shots)[N]) {
  int step = 0;
  for (const Shot& shot : shots) step = std::gcd(step, shot.frame - shots[0].frame);
  if (step == 0) step = 1;
  return std::to_string(shots[0].frame) + ":" + std::to_string(shots[N - 1].frame) + ":" + std::to_string(step);
}

// `tones`: the key-ons counted at the stop; left out where the stop falls amid a battle's
// sounds, since the frame a dispatch cap reaches moves with the game's code.
void expect_clean_stop(const ChildRun& run, std::optional<int> tones) {
  EXPECT_NE(run.child.out.find("Runtime stopped: Dispatch limit reached"), std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.find("did not start"), std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.find("[game] "), std::string::npos) << run.child.out;
  if (tones) {
    EXPECT_NE(run.child.out.find(" " + std::to_string(*tones) + " key-ons,"), std::string::npos) << run.child.out;
  }
}

// The run's dump of the shot's frame equals its golden.
void expect_golden(const ChildRun& run, const Shot& shot) {
  SCOPED_TRACE(shot.golden);
  EXPECT_EQ(golden_difference(run.shots / dump_name(shot.frame), DEMO_GOLDENS, shot.golden), "");
}

// `tones`: the sounds the run keyed on, one a cursor move and one a screen a press opened.
template <std::size_t N>
void expect_goldens(const char* input, const Shot (&shots)[N], std::optional<int> tones, const char* threads = "8",
                    const char* dispatches = "180000") {
  SCOPED_TRACE(std::string(threads) + " render threads");
  test_support::TempDir dir;
  const ChildRun run = play_demo(dir.path(), input, frame_schedule(shots), threads, dispatches);
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  expect_clean_stop(run, tones);
  for (const Shot& shot : shots) expect_golden(run, shot);
}

using demo_memory::battle_fighters;
using demo_memory::fighter_in_slot;
using demo_memory::kBreastNode;
using demo_memory::kFighterNodes;
using demo_memory::kRightThighNode;
using demo_memory::kRightUpperArmNode;
using demo_memory::node_count;
using demo_memory::node_turn;
using demo_memory::read_memory;
using demo_memory::UserMemory;

TEST(DemoBattle, ReadyStartsAFreeBattleTheComputerWinsInTwoRoundsByKnockOutThenTheTitle) {
  expect_goldens(kBattle, kBattleShots, kBattleTones, "1", "770000");
  expect_goldens(kBattle, kBattleShots, kBattleTones, "8", "770000");
}

TEST(DemoBattle, AVersusNobodyFightsEndsOnTimeUpWhichDecidesTheMatchThenTheTitle) {
  expect_goldens(kVersus, kVersusShots, kVersusTones, "8", "630000");
}

// At frame 600, 180 frames into the battle: game mode 10 on the first stage with its camera,
// the first character on the pad and the second on the computer, each with the life of its
// parameter set (300, half again outside team play); the pad's fighter has walked back from
// its place, the computer's has walked up to it and landed punches of 100 (the hit's default
// value), none yet the last; the last, the computer's third attack, a kick, has just landed:
// the fighter hit flashes, slides back and reels in its hit motion while the computer's kick
// motion holds the right leg out. Two runs leave the same memory.
TEST(DemoBattle, TheFightersAreSetUpMovedAndHitByThePadAndTheComputerAndTwoRunsLeaveTheSameMemory) {
  std::string digests[2];
  for (std::string& digest : digests) {
    test_support::TempDir dir;
    const ChildRun run = play_demo(dir.path(), kBattle, "600", "8", "370000", {kBattleMemoryFrame});
    ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
    expect_clean_stop(run, std::nullopt);
    const UserMemory m = read_memory(run.memory(kBattleMemoryFrame));
    ASSERT_EQ(m.bytes.size(), 24u << 20);
    digest = kelprun::sha256_hex({reinterpret_cast<const kelprun::u8*>(m.bytes.data()), m.bytes.size()});
    const uint32_t battle = TALVOK_GUEST_BATTLE_STATE;
    EXPECT_EQ(m.at<int32_t>(battle + offsetof(BattleState, game_mode)), 10);
    EXPECT_EQ(m.at<int32_t>(battle + offsetof(BattleState, stage)), 0);
    EXPECT_NE(m.at<uint32_t>(battle + offsetof(BattleState, camera)), 0u);
    EXPECT_NE(m.at<uint32_t>(battle + offsetof(BattleState, stage_object)), 0u);
    const int32_t ticks = m.at<int32_t>(battle + offsetof(BattleState, round_ticks));
    EXPECT_GT(ticks, 150);
    // The clock counts down one a tick (it holds on the tick that starts the round).
    const int32_t left = m.at<int32_t>(battle + offsetof(BattleState, time_limit));
    EXPECT_GE(left, 600 - ticks);
    EXPECT_LE(left, 601 - ticks);
    const auto [first, second] = battle_fighters(m);
    ASSERT_TRUE(first != 0 && second != 0) << "both sides' fighters in their slots";
    EXPECT_EQ(m.at<int32_t>(first + offsetof(FighterObject, character)), 1);
    EXPECT_EQ(m.at<int32_t>(second + offsetof(FighterObject, character)), 2);
    EXPECT_EQ(m.at<int32_t>(first + offsetof(FighterObject, controller)), 0);
    EXPECT_EQ(m.at<int32_t>(second + offsetof(FighterObject, controller)), 1);
    EXPECT_NE(m.at<uint32_t>(first + offsetof(FighterObject, model)), 0u);
    const float x0 = m.at<float>(first + offsetof(FighterObject, position));
    const float x1 = m.at<float>(second + offsetof(FighterObject, position));
    EXPECT_LT(x0, -2.5f) << "placed at -1.5 on x, walked back a second";
    EXPECT_GT(x1 - x0, 0.5f) << "the computer stops short of the other";
    EXPECT_LE(x1 - x0, 0.9f + 8 * 0.08f) << "the computer walked up from +1.5 (and the other slid back)";
    EXPECT_GT(m.at<int32_t>(first + offsetof(FighterObject, flash_passes)), 0);
    EXPECT_EQ(m.at<int32_t>(second + offsetof(FighterObject, flash_passes)), 0);
    EXPECT_LT(m.at<float>(first + offsetof(FighterObject, speed_forward)), 0.0f) << "sliding back";
    const int32_t taken = m.at<int32_t>(first + offsetof(FighterObject, damage));
    EXPECT_EQ(m.at<int32_t>(first + offsetof(FighterObject, max_life)), 450);
    EXPECT_EQ(m.at<int32_t>(second + offsetof(FighterObject, max_life)), 450);
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 450);
    EXPECT_EQ(taken % 100, 0);
    EXPECT_EQ(m.at<int32_t>(second + offsetof(FighterObject, damage)), 0) << "the pad never punched";
    EXPECT_EQ(m.at<uint32_t>(first + offsetof(FighterObject, state_flags)) & 0x1000u, 0u) << "not yet knocked out";
    // The motions: the fighter hit reels back, the computer's right leg is out.
    const uint32_t first_model = m.at<uint32_t>(first + offsetof(FighterObject, model));
    const uint32_t second_model = m.at<uint32_t>(second + offsetof(FighterObject, model));
    EXPECT_GT(node_count(m, first_model), kFighterNodes - 1);
    EXPECT_GT(node_count(m, second_model), kFighterNodes - 1);
    EXPECT_LT(node_turn(m, first_model, kBreastNode), -10.0f) << "leaning back from the hit";
    EXPECT_LT(node_turn(m, second_model, kBreastNode), -5.0f) << "leaning back from the kick";
    EXPECT_LT(node_turn(m, second_model, kRightThighNode), -60.0f) << "the right leg reaching forward";
    EXPECT_GT(node_turn(m, first_model, kRightUpperArmNode), -30.0f) << "the arms flung out";
  }
  EXPECT_EQ(digests[0], digests[1]);
}

// A second free battle from the title after the first was taken down: the first battle's spark
// listeners ended with its fighters, so a punch landing near frame 1724 bursts into one burst of
// sparks (shown at 1728), not one for every battle played; the 800000 dispatches end amid the
// second battle, near frame 1820 (where depends on how the game's code falls into units).
constexpr Shot kSecondBattleShots[] = {{1728, "second_battle_sparks.png"}};

TEST(DemoBattle, ASecondBattlesLandedPunchBurstsIntoOneBurstOfSparks) {
  expect_goldens(demo_child::kTwoBattles.c_str(), kSecondBattleShots, std::nullopt, "8", "870000");
}

// The match's end in the game: at frame 1200, on the result, the rule flags say the match is
// decided (0x8) and won by the second side (0x2000), whose fighter has its two rounds; by the
// title at 1320 the fighters' scripts have freed them: every object slot is empty.
TEST(DemoBattle, TheMatchIsDecidedOnItsResultAndTheBattleIsTakenDownByTheTitle) {
  test_support::TempDir dir;
  const ChildRun run = play_demo(dir.path(), kBattle, "", "8", "770000", {1200, 1320});
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  const UserMemory result = read_memory(run.memory(1200));
  const uint32_t flags = result.at<uint32_t>(TALVOK_GUEST_BATTLE_STATE + offsetof(BattleState, round_flags));
  EXPECT_EQ(flags & 0xB008u, 0x2008u) << std::hex << flags;
  const uint32_t winner = fighter_in_slot(result, 1);
  ASSERT_NE(winner, 0u);
  EXPECT_EQ(result.at<int32_t>(winner + offsetof(FighterObject, rounds_won)), 2);
  EXPECT_EQ(result.at<int32_t>(fighter_in_slot(result, 0) + offsetof(FighterObject, rounds_won)), 0);
  const UserMemory title = read_memory(run.memory(1320));
  for (int slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(title.at<uint32_t>(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot), 0u) << "slot " << slot;
    EXPECT_EQ(fighter_in_slot(title, slot), 0u) << "slot " << slot;
  }
}

// A versus whose first pad walks right from frame 540 into the second side's fighter, who
// stands: at frame 600 the walker has not passed through but pushes the other along, the two
// about their body spheres' reach (0.4 each) apart, and no push throws either away (each
// moves by half its own step, never by half its distance from the origin).
TEST(DemoBattle, AFighterWalkingIntoTheOtherPushesItAlongInsteadOfPassingThrough) {
  test_support::TempDir dir;
  const ChildRun run = play_demo(dir.path(), kVersusPush, "", "8", "270000", {kBattleMemoryFrame});
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  const UserMemory m = read_memory(run.memory(kBattleMemoryFrame));
  const auto [first, second] = battle_fighters(m);
  ASSERT_TRUE(first != 0 && second != 0) << "both sides' fighters in their slots";
  const float x0 = m.at<float>(first + offsetof(FighterObject, position));
  const float x1 = m.at<float>(second + offsetof(FighterObject, position));
  EXPECT_GT(x0, 1.0f) << "the first walked up from -1.5";
  EXPECT_GT(x1, 1.8f) << "the second was pushed from +1.5";
  EXPECT_GT(x1 - x0, 0.7f);
  EXPECT_LT(x1 - x0, 0.9f) << "no farther apart than the spheres' reach and a step";
  EXPECT_EQ(m.at<float>(second + offsetof(FighterObject, position) + 8), 0.0f) << "pushed along the line between";
}

TEST(DemoFlow, TitleMenuSelectsAndReadyEqualTheirGoldensWithOneAndEightRenderThreads) {
  expect_goldens(kForwardPresses, kForwardShots, 7, "1");
  expect_goldens(kForwardPresses, kForwardShots, 7, "8");
}

TEST(DemoFlow, PressStartBlinksOnTheTitle) { expect_goldens("", kIdleShots, 0); }

// READY reads the choices back from the player entries and the stage word.
TEST(DemoFlow, ReadyShowsTheFreeBattlesChoicesWithTheComputerOnTheSecondSide) {
  expect_goldens(kFirstChoices, kFirstChoicesShots, 4);
}

TEST(DemoFlow, TriangleAndCircleGoBackAScreenWithTheCursorOnTheFirst) { expect_goldens(kBackPresses, kBackShots, 6); }

TEST(DemoFlow, TheModeMenusThirdRowIsTraining) { expect_goldens(kTrainingRow, kTrainingRowShots, 3); }

// In the window a pad's stick moves the cursor as its directions do: START on the host's
// scripted pad, then the stick pushed a moment.
TEST(DemoFlowWindow, TheSticksDirectionsMoveTheCursor) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  const fs::path shots = dir.path() / "shots";
  env.insert(env.end(), {{"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
                         {"TALVOK_MAX_DISPATCHES", "130000"},  // about 450 frames
                         {"TALVOK_PAD_SCRIPT", "3700-3900:START,4700-4900:LY-100"},
                         {"TALVOK_SCREENSHOT_DIR", shots.string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "270"}});
  const test_support::ChildResult child = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_INPUT_SCRIPT", "TALVOK_RENDER_SCALE", "TALVOK_WINDOW_SCALE"});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_EQ(difference(shots / dump_name(270), fs::path(DEMO_GOLDENS) / "mode_menu_versus.png"), "");
}

// The free battle with the pad's fighter standing its ground and punching (square) while the
// computer walks up to it: at frame 550 the two have traded punches (both reel back, both life
// bars shorter), the pad's landing once, a hundred; the frame equals its golden; and two runs
// write the same state hashes (RAM, video memory, kernel) every frame.
constexpr const char* kAttack =
    "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,9200-9300:SQUARE,"
    "9900-10000:SQUARE,10600-10700:SQUARE,11300-11400:SQUARE,12000-12100:SQUARE";
constexpr int kAttackFrame = 550;
constexpr Shot kAttackShot = {kAttackFrame, "pad_punch.png"};

TEST(DemoBattle, ThePadsPunchesLandOnTheComputerAndTwoRunsHashEveryFrameAlike) {
  std::string logs[2];
  for (std::string& log : logs) {
    test_support::TempDir dir;
    const fs::path hashes = dir.path() / "hashes.csv";
    const ChildRun run = play_demo(dir.path(), kAttack, std::to_string(kAttackFrame), "8", "270000", {kAttackFrame},
                              {{"TALVOK_DEV", "1"}, {"TALVOK_DEV_HASH_LOG", hashes.string()}});
    ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
    const UserMemory m = read_memory(run.memory(kAttackFrame));
    const auto [pad, computer] = battle_fighters(m);
    ASSERT_TRUE(pad != 0 && computer != 0) << "both sides' fighters in their slots";
    const int32_t dealt = m.at<int32_t>(computer + offsetof(FighterObject, damage));
    EXPECT_EQ(dealt, 100) << "the pad's punch landed once";
    EXPECT_GE(m.at<int32_t>(pad + offsetof(FighterObject, damage)), 100) << "and the computer's";
    expect_golden(run, kAttackShot);
    log = demo_child::read_text(hashes);
  }
  const std::vector<std::string> first = demo_child::lines_of(logs[0]), second = demo_child::lines_of(logs[1]);
  ASSERT_GT(first.size(), static_cast<std::size_t>(kAttackFrame)) << "a line a frame";
  ASSERT_EQ(first.size(), second.size());
  std::set<std::string> distinct;
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i], second[i]) << "line " << i;
    distinct.insert(first[i].substr(first[i].find(',') + 1));
  }
  EXPECT_GT(distinct.size(), first.size() / 2) << "the state changes from frame to frame";
}

// The screens differ from each other, so each golden shows what its name says.
TEST(DemoFlow, EveryGoldenIsAScreenOfItsOwn) {
  std::vector<const char*> goldens;
  for (const Shot& shot : kForwardShots) goldens.push_back(shot.golden);
  for (const Shot& shot : kBattleShots) {
    const std::string_view name = shot.golden;
    if (name != "title.png") goldens.push_back(shot.golden);
  }
  goldens.push_back(kVersusShots[0].golden);
  goldens.push_back(kVersusShots[1].golden);
  goldens.push_back(kSecondBattleShots[0].golden);
  goldens.push_back(kFirstChoicesShots[0].golden);
  goldens.push_back(kIdleShots[1].golden);
  goldens.push_back(kAttackShot.golden);
  for (std::size_t i = 0; i < goldens.size(); ++i) {
    for (std::size_t j = i + 1; j < goldens.size(); ++j) {
      EXPECT_NE(difference(fs::path(DEMO_GOLDENS) / goldens[i], fs::path(DEMO_GOLDENS) / goldens[j]), "")
          << goldens[i] << " and " << goldens[j];
    }
  }
}

}  // namespace
