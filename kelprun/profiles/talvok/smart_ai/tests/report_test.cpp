// The statistics paragraph word for word, the match and battle ends, the sides' figures of the
// frame step, the partner switch watch, the AI log's lines and the trace's fighter lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "report/ai_report.h"
#include "smart_ai_fixture.h"

namespace talvok::smart_ai_test {
namespace {

namespace fs = std::filesystem;

struct Report : SmartAiFixture {
  // Runs one frame step and returns what it printed, so a test can compare the text or simply drop
  // it.
  std::string frame() {
    ::testing::internal::CaptureStdout();
    smart_ai_frame(rt);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Report, TheParagraphNamesEveryCounterInItsPlace) {
  set_ai_tier(5);
  start();
  SmartAiState& s = smart_ai_state();
  s.match.damage_taken = {120, 45};
  s.match.guarding_frames = {7, 30};
  s.match.tag_presses = {0, 2};
  s.match.switches_seen = {0, 1};
  AiBrain& brain = s.brains.emplace_back(init_ai_brain(1, kCpu));
  u64 n = 1;
  // The counters get 1 to 36 in the order AiStats declares them, so each number in the text names
  // the field it came from and two swapped fields show. The copy takes sizeof stats bytes, so the
  // 36 must grow with any counter added to AiStats.
  std::array<u64, 36> values;
  for (u64& v : values) v = n++;
  std::memcpy(&brain.stats, values.data(), sizeof brain.stats);
  brain.own_reach = 1.25f;
  brain.opponent_reach = 1.4f;
  s.brains.emplace_back(init_ai_brain(3, kCpuPartner));  // no ticks: no line
  EXPECT_EQ(ai_match_stats_text(s, "match over, CPU side won"),
            "[smart-ai] match over, CPU side won (TOURNAMENT): player side took 120 damage, CPU side took 45; "
            "frames guarding: player side 7, CPU side 30; tag presses 0/2, switches seen 0/1\n"
            "[smart-ai] slot 1: 1 ticks, 3 guards, 20 sidesteps (21 seen, 22 evades, 23 punished), 4 punishes, "
            "16 routes (6 confirmed, 18 blocked, 19 whiffed, 17 dropped), 9 special enders (32 came out), "
            "8 spirit arts (31 came out), 7 strings, 24 frame traps, 25 respects (plus 26, minus 27), 5 anti-airs, "
            "10 power ups, 11 Ruzi Bursts (12 seen), 28 burst cancels (29 seen), 30 tag presses, 13 ghosts, "
            "2 charges; its hits: 33 runs, 34 hits, 35 of 3+ hits, longest 36; 14 ticks blocking, 15 ticks hit; "
            "reach 1.25, opponent's 1.4\n");
}

TEST_F(Report, AMatchOverClearsTheCountersButKeepsTheBrains) {
  start();
  SmartAiState& s = smart_ai_state();
  ::testing::internal::CaptureStdout();
  smart_ai_match_over(0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no battle seen";
  seat_battle();
  // The frame step is what notices the seated fighters and turns battle_on on. Before it, a match
  // over prints nothing.
  frame();
  ASSERT_TRUE(s.battle_on);
  AiBrain& brain = s.brains.emplace_back(init_ai_brain(1, kCpu));
  brain.stats.ticks = 9;
  brain.power_up_seen = true;
  s.match.damage_taken = {5, 6};
  // A tag press of the CPU side still waiting for its switch, to be found unchanged after the
  // match ends.
  s.match.tag_fighter = {0, kCpu};
  s.match.last_tag_frame = {0, 77};
  // Winner 0 is the player side and 1 the CPU side; any other value names no winner.
  const std::pair<i32, const char*> ends[] = {
      {0, "match over, player side won"}, {1, "match over, CPU side won"}, {7, "match over"}};
  for (const auto& [winner, text] : ends) {
    ::testing::internal::CaptureStdout();
    smart_ai_match_over(winner);
    // "[smart-ai] " is 11 characters long. Only the start of the line is compared, since the
    // figures differ between the first call and the later ones, which find them cleared.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 11 + std::string(text).size()),
              std::string("[smart-ai] ") + text);
  }
  // A match over ends a round of counting, not the battle. The statistics, the damage and what the
  // brain had seen go, while the brain itself and the waiting tag press stay, so a switch can
  // still be credited to a press made before the end.
  ASSERT_EQ(s.brains.size(), 1u);
  EXPECT_EQ(s.brains[0].stats.ticks, 0u);
  EXPECT_FALSE(s.brains[0].power_up_seen);
  EXPECT_EQ(s.match.damage_taken[1], 0u);
  EXPECT_EQ(s.match.tag_fighter[1], kCpu);
  EXPECT_EQ(s.match.last_tag_frame[1], 77u);
  EXPECT_TRUE(s.battle_on);

  // With the CPU's seat empty the next frame step ends the battle, which, unlike a match over,
  // drops the brains as well.
  set_slot(1, kCpu, false);
  EXPECT_EQ(frame(),
            "[smart-ai] battle over (GAME'S OWN): player side took 0 damage, CPU side took 0; frames guarding: "
            "player side 0, CPU side 0; tag presses 0/0, switches seen 0/0\n")
      << "the cleared brain prints no line";
  EXPECT_TRUE(s.brains.empty());
  EXPECT_FALSE(s.battle_on);
}

TEST_F(Report, TheFrameStepCountsDamageRisesAndGuardingPerSide) {
  start();
  seat_battle();
  seat(2, kPlayerPartner, false, 5, 5);
  put_word(kPlayerPartner, 544, 0);  // off the field: not counted
  // This first step takes the starting damage, which the later steps measure their rises from.
  frame();
  const struct {
    u32 player_damage, cpu_damage;
    bool cpu_guards;
  } frames[] = {{10, 0, false}, {25, 0, true}, {25, 30000, true}, {5, 30010, false}, {8, 30010, true}};
  // The player goes 10, 25, 25, 5, 8: rises of 10, 15 and 3, and the fall only moves the level to
  // measure from. The CPU's jump to 30000 is ignored but becomes the new level, so 30010 adds 10.
  // The CPU guards in rows two, three and five.
  for (const auto& f : frames) {
    set_damage(kPlayer, f.player_damage);
    set_damage(kCpu, f.cpu_damage);
    set_flags(kCpu, f.cpu_guards ? 0x20000 : 0);
    // The partner's 500 would show in the player side's sum if a fighter off the field were
    // counted.
    set_damage(kPlayerPartner, 500);
    frame();
  }
  const MatchStats& m = smart_ai_state().match;
  EXPECT_EQ(m.damage_taken[0], 10u + 15u + 3u) << "a fall is no damage";
  EXPECT_EQ(m.damage_taken[1], 10u) << "a rise of 20000 or more is not counted";
  EXPECT_EQ(m.guarding_frames[1], 3u);
  EXPECT_EQ(m.guarding_frames[0], 0u);
}

TEST_F(Report, ATagPressCountsASwitchOnlyWhenItsFighterLeavesInTime) {
  env.set("TALVOK_DEV_AI_TRACE", "1");
  start();
  seat_battle();
  frame();
  MatchStats& m = smart_ai_state().match;
  m.tag_fighter[1] = kCpu;
  m.last_tag_frame[1] = 100;
  // The press was at frame 100, so 280 is exactly 180 frames later and still in time; 281 is one
  // too many and the press is forgotten.
  gpu_state().frame_number = 280;
  frame();
  EXPECT_EQ(m.tag_fighter[1], kCpu) << "180 frames: still waiting";
  gpu_state().frame_number = 281;
  frame();
  EXPECT_EQ(m.tag_fighter[1], 0u) << "no switch came";
  EXPECT_EQ(m.switches_seen[1], 0u);

  m.tag_fighter[1] = kCpu;
  m.last_tag_frame[1] = 281;
  gpu_state().frame_number = 300;
  // The fighter that pressed leaves the field 19 frames after the press, and this counts as the
  // switch.
  put_word(kCpu, 544, 0);
  EXPECT_EQ(frame(), "[smart-ai] side 1 switched partners (frame 300)\n");
  EXPECT_EQ(m.switches_seen[1], 1u);
}

TEST_F(Report, TheLogHasAHeaderAndOneLinePerStoredWord) {
  const fs::path log = dir.path() / "ai.csv";
  env.set("TALVOK_DEV_AI_LOG", log.c_str()).set("TALVOK_DEV_AI_TIER", "6").set("TALVOK_DEV_AI_TRACE", "1");
  start();
  seat_battle(1.4f * 1.35f - 0.01f);
  seat(3, kCpuPartner, true, 0, 9);
  put_word(kCpuPartner, 1328, 0x8000);
  set_phase(kPlayer, 2);
  set_action(kPlayer, 0x1A);
  set_spirit(kCpu, 0.5f);
  set_action(kCpu, 0x30);
  gpu_state().frame_number = 12;
  ::testing::internal::CaptureStdout();
  // Slot 1, slot 3, then slot 1 again. The third call adds a log line but no trace line, because
  // that slot's object was traced before.
  const u32 first = input_call(kCpu);
  const u32 second = input_call(kCpuPartner);
  input_call(kCpu);
  const std::string trace = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(trace, "[smart-ai] fighter slot 1 object 9010000: human/CPU flag 1, in play 1, mode 6\n"
                   "[smart-ai] fighter slot 3 object 9030000: human/CPU flag 1, in play 1, mode 6\n")
      << "a slot's object is traced once";
  // The log has to be finished by the shutdown before it is read back.
  smart_ai_shutdown();
  std::ifstream in(log);
  std::string header, line1, line2, line3, extra;
  std::getline(in, header);
  std::getline(in, line1);
  std::getline(in, line2);
  std::getline(in, line3);
  // A fifth line must not exist: one header and one line for each of the three calls.
  EXPECT_FALSE(std::getline(in, extra));
  EXPECT_EQ(header, "frame,slot,buttons,phase,flags,opponent_phase,spirit,action,opponent_action,why,spirit_max");
  char expected[160];
  // The reason follows from the word the brain chose: 4 is logged as a guard, 1 or 2 as a
  // sidestep, and another word leaves the column empty. The word comes from a draw, so the line is
  // built from it and not fixed.
  std::snprintf(expected, sizeof expected, "12,1,%08X,00000000,00000000,00000002,0.50,30,1A,%s,1.00", first,
                first == 4 ? "guard" : first == 1 || first == 2 ? "sidestep" : "");
  EXPECT_EQ(line1, expected);
  std::snprintf(expected, sizeof expected, "12,3,%08X,", second);
  // "12,3," and eight hex digits with their comma make 14 characters.
  EXPECT_EQ(line2.substr(0, 14), expected) << "two CPU fighters: a line each, in the order of the calls";
  EXPECT_EQ(line3.substr(0, 5), "12,1,");
}

// A scripted battle of 900 ticks against a tier-6 CPU with the log on: the log's text.
std::string logged_battle(Report& t, const fs::path& log) {
  t.env.set("TALVOK_DEV_AI_LOG", log.c_str()).set("TALVOK_DEV_AI_TIER", "6");
  // A fresh state keeps anything from the earlier run out of this one. Brains or counters left
  // over would change the draws and the log.
  smart_ai_state() = SmartAiState{};
  t.start();
  t.seat_battle(2.0f);
  for (u32 tick = 0; tick < 900; ++tick) {
    // The script repeats every 90 ticks, ten times in the battle. The distance and the spirit run
    // on cycles of 300 and 450 ticks, so the repeats meet the CPU in different situations.
    const u32 beat = tick % 90;
    gpu_state().frame_number = tick;
    t.set_phase(kPlayer, beat < 8 ? 2 : beat < 14 ? 1 : beat < 30 ? 4 : 0);
    t.place(kPlayer, 0, beat >= 60 && beat < 70 ? 0.9f : 0.0f, static_cast<float>(tick % 300) / 200.0f);
    t.set_flags(kPlayer, beat >= 40 && beat < 50 ? 0x20000 : 0);
    t.set_flags(kCpu, beat >= 20 && beat < 28 ? 0x100000 : 0);
    t.set_phase(kCpu, beat >= 70 && beat < 76 ? 1 : 0);
    t.set_damage(kPlayer, tick / 45);
    // The gauge climbs from 0 to just under 1.5 and drops back every 450 ticks, passing 1.0 on the
    // way.
    t.set_spirit(kCpu, static_cast<float>(tick % 450) / 300.0f);
    t.input_call(kCpu);
  }
  smart_ai_shutdown();
  std::ifstream in(log);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(Report, TwoRunsOfOneBattleLogTheSame) {
  const std::string first = logged_battle(*this, dir.path() / "first.csv");
  const std::string second = logged_battle(*this, dir.path() / "second.csv");
  // One header and one line for each of the 900 input calls.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 901);
  // These reasons must appear at least once, so the comparison below covers real decisions and not
  // two logs of idle ticks.
  for (const char* why : {",guard,", ",punish,", ",anti-air,", ",ruzi burst,"}) {
    EXPECT_NE(first.find(why), std::string::npos) << why;
  }
  // Equal logs mean that each decision follows from the state, the tick and the seed. A clock or
  // an unseeded draw in the brain would break this.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace talvok::smart_ai_test
