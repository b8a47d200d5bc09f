// The two-fighter scene played as a versus match of two rounds to win on the booted kernel,
// through the battle's own round functions. Fighter 0 knocks fighter 1 out twice with its
// package's shots, pressed on the controller: the round tick answers 1 on the tick that sees
// the knock-out, the round is scored and the match left open, the next round starts, and the
// second knock-out decides the match and its outcome code. A short clock runs out, a pause
// and its resume holding it, to the side with more life. Every frame the battle state's
// flags, rounds to win, unfinished rounds, time left and round ticks, the side records of
// sides 0 and 1, the score records, both fighters' rounds won and the calls' answers equal a
// host model of the rules; two runs hash the same RAM at every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle_match_model.h"
#include "battle_match_run.h"
#include "fighter_assets.h"

namespace {

using battle_match::MatchRun;
using battle_match::MatchSetUp;
using battle_match::ModelFrame;

constexpr unsigned kKnockedOut = 0x1000, kTimeOut = 0x20000, kSideWon = 0x1000, kWonMark = 0x200, kLostMark = 0x100;
constexpr int kWonCode = 2, kLostCode = 3;
constexpr int kPaused = 15;

// Fighter 1's life takes two shots (24 each of 48); two presses a round, the second round's
// after the first round's end. Fighter 1 fires once between the rounds: its shot lands on
// fighter 0 early in round two, which then has no untouched winner.
MatchSetUp knock_out_match() {
  MatchSetUp s;
  s.input_script = "1000-1100:CROSS,1400-1500:CROSS,2000-2100:CROSS,2400-2500:CROSS";
  s.frames = 170;
  s.base_life[1] = 32;
  s.packages = {fighter_assets::shooting_package(0, {{}}), fighter_assets::shooting_package(1, {{}}, 76)};
  return s;
}

// Five seconds (+68 = 150) and the time option that keeps them; fighter 1 fires its shot once
// into fighter 0; START pauses and, half a second later, resumes.
constexpr int kClockSeconds = 5, kKeepsTheTime = 5, kClockTicks = 150;
MatchSetUp clock_match() {
  MatchSetUp s;
  s.input_script = "1500-1600:START,2000-2100:START";
  s.frames = 210;
  s.round_seconds = kClockSeconds;
  s.time_option = kKeepsTheTime;
  s.packages = {fighter_assets::holding_package(), fighter_assets::shooting_package(1, {{}}, 31)};
  return s;
}

const MatchRun& knock_out_run() {
  static const MatchRun run = battle_match::run_match(knock_out_match());
  return run;
}

const MatchRun& clock_run() {
  static const MatchRun run = battle_match::run_match(clock_match());
  return run;
}

void expect_side(const SideResult& got, const SideResult& want, const std::string& at) {
  const auto* g = reinterpret_cast<const int*>(&got);
  const auto* w = reinterpret_cast<const int*>(&want);
  for (std::size_t i = 0; i < sizeof got / 4; ++i) ASSERT_EQ(g[i], w[i]) << at << " word +" << 4 * i;
}

// Every frame's words and answers against the model's.
void follow_the_model(const MatchRun& run, unsigned frames, const battle_match::MatchRules& rules) {
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.match.size(), frames);
  const std::vector<ModelFrame> model = battle_match::model_match(run.match, rules);
  for (std::size_t n = 0; n < frames; ++n) {
    const BattleMatchFrame& g = run.match[n];
    const ModelFrame& m = model[n];
    const std::string at = "frame " + std::to_string(n);
    ASSERT_EQ(g.pause, m.pause) << at;
    ASSERT_EQ(g.tick, m.tick) << at;
    ASSERT_EQ(g.scored, m.scored) << at;
    ASSERT_EQ(g.decided, m.decided) << at;
    ASSERT_EQ(g.outcome, m.outcome) << at;
    ASSERT_EQ(g.round_started, m.round_started) << at;
    ASSERT_EQ(g.battle_flags, m.battle_flags) << at;
    ASSERT_EQ(g.round_flags, m.round_flags) << at;
    ASSERT_EQ(g.rounds_to_win, m.rounds_to_win) << at;
    ASSERT_EQ(g.unfinished_rounds, m.unfinished_rounds) << at;
    ASSERT_EQ(g.time_left, m.time_left) << at;
    ASSERT_EQ(g.round_ticks, m.round_ticks) << at;
    for (int s = 0; s < 2; ++s) {
      expect_side(g.sides[s], m.sides[s], at + " side " + std::to_string(s));
      if (::testing::Test::HasFatalFailure()) return;
    }
    for (int p = 0; p < kScoreRecords; ++p) {
      const std::string score = at + " score " + std::to_string(p);
      ASSERT_EQ(std::memcmp(&g.scores[p], &m.scores[p], sizeof(ScoreRecord)), 0)
          << score << ": time " << g.scores[p].time << " want " << m.scores[p].time;
    }
    for (int i = 0; i < 2; ++i) ASSERT_EQ(g.fighters[i].rounds_won, m.rounds_won[i]) << at << " fighter " << i;
  }
}

// The frames on which the fighter's knock-out mark is new.
std::vector<std::size_t> knock_outs(const MatchRun& run, int fighter) {
  std::vector<std::size_t> at;
  for (std::size_t n = 0; n < run.match.size(); ++n) {
    const bool out = (run.match[n].fighters[fighter].state_flags & kKnockedOut) != 0;
    const bool before = n > 0 && (run.match[n - 1].fighters[fighter].state_flags & kKnockedOut) != 0;
    if (out && !before) at.push_back(n);
  }
  return at;
}

std::vector<std::size_t> frames_where(const MatchRun& run, bool (*pick)(const BattleMatchFrame&)) {
  std::vector<std::size_t> at;
  for (std::size_t n = 0; n < run.match.size(); ++n) {
    if (pick(run.match[n])) at.push_back(n);
  }
  return at;
}

TEST(BattleMatch, TwoKnockOutsWinTheMatchFrameByFrameAsTheModelSays) {
  const MatchRun& run = knock_out_run();
  follow_the_model(run, knock_out_match().frames, {});
  // Fighter 1 is knocked out by its second hit in each round; the tick of that frame ends it.
  const std::vector<std::size_t> outs = knock_outs(run, 1);
  ASSERT_EQ(outs.size(), 2u);
  const std::vector<std::size_t> ends = frames_where(run, [](const BattleMatchFrame& f) { return f.tick == 1; });
  EXPECT_EQ(ends, outs) << "the round ends on the first tick after the knock-out";
  const BattleMatchFrame& first = run.match[outs[0]];
  EXPECT_EQ(first.scored, 0);
  EXPECT_EQ(first.decided, 0) << "one round of two";
  EXPECT_EQ(first.unfinished_rounds, 1);
  const std::vector<std::size_t> starts =
      frames_where(run, [](const BattleMatchFrame& f) { return f.round_started == 1; });
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_GT(starts[0], outs[0]);
  EXPECT_LT(starts[0], outs[1]);
  EXPECT_EQ(run.match[starts[0]].fighters[1].damage, 0) << "round two starts at full life";
  EXPECT_EQ(run.match[starts[0]].round_ticks, 0);
  for (std::size_t n = outs[0] + 1; n < starts[0]; ++n) {
    ASSERT_EQ(run.match[n].round_ticks, run.match[outs[0]].round_ticks) << "frame " << n << ": no ticks between";
  }
  const BattleMatchFrame& last = run.match[outs[1]];
  EXPECT_EQ(last.decided, 1);
  EXPECT_EQ(last.outcome, kWonCode);
  EXPECT_EQ(last.round_flags & (kSideWon | kSideWon << 1 | kTimeOut), kSideWon);
  EXPECT_NE(last.battle_flags & kWonMark, 0u);
  EXPECT_EQ(last.fighters[0].rounds_won, 2);
  EXPECT_EQ(last.fighters[1].rounds_won, 0);
  EXPECT_EQ(last.sides[0].rounds_won, 2);
  EXPECT_EQ(last.sides[0].untouched_wins[0], 1) << "fighter 0 hit in round two only";
  EXPECT_GT(last.fighters[0].damage, 0);
  EXPECT_EQ(run.match[starts[0]].fighters[0].damage, 0) << "the shot lands in round two";
  EXPECT_EQ(last.sides[0].state, 1);
  EXPECT_EQ(last.sides[1].state, 1);
  EXPECT_EQ(knock_outs(run, 0).size(), 0u);
  EXPECT_EQ(run.match.back().round_ticks, last.round_ticks) << "no ticks after the decision";
}

TEST(BattleMatch, AShortClockRunsOutThroughAPauseToTheSideWithMoreLife) {
  const MatchRun& run = clock_run();
  battle_match::MatchRules rules;
  rules.round_time = kClockSeconds * 30;
  follow_the_model(run, clock_match().frames, rules);
  ASSERT_EQ(run.match[0].time_left, kClockTicks - 1);
  const std::vector<std::size_t> paused =
      frames_where(run, [](const BattleMatchFrame& f) { return f.pause == kPaused; });
  ASSERT_GE(paused.size(), 30u) << "half a second paused and the resume";
  for (std::size_t n : paused) {
    ASSERT_EQ(run.match[n].time_left, run.match[n - 1].time_left) << "frame " << n << ": the clock holds";
  }
  const std::vector<std::size_t> ends = frames_where(run, [](const BattleMatchFrame& f) { return f.tick == 1; });
  ASSERT_EQ(ends.size(), 1u) << "a time-out in a two-player battle wins the match";
  const BattleMatchFrame& end = run.match[ends[0]];
  EXPECT_EQ(end.time_left, 0);
  EXPECT_EQ(end.round_ticks, kClockTicks);
  EXPECT_EQ(ends[0], kClockTicks - 1 + paused.size());
  EXPECT_GT(end.fighters[0].damage, 0) << "fighter 1's shot landed";
  EXPECT_EQ(end.fighters[1].damage, 0);
  EXPECT_EQ(end.round_flags & (kSideWon | kSideWon << 1 | kTimeOut), kSideWon << 1 | kTimeOut);
  EXPECT_EQ(end.decided, 1);
  EXPECT_EQ(end.fighters[1].rounds_won, 2) << "the time-out's two rounds";
  EXPECT_EQ(end.outcome, kLostCode);
  EXPECT_NE(end.battle_flags & kLostMark, 0u);
  EXPECT_EQ(end.sides[1].rounds_won, 0) << "the lost match clears both sides";
}

TEST(BattleMatch, TwoRunsHashTheSameMemoryEveryFrame) {
  const struct {
    const char* name;
    const MatchRun& first;
    MatchSetUp setup;
  } kMatches[] = {{"knock-outs", knock_out_run(), knock_out_match()}, {"clock", clock_run(), clock_match()}};
  for (const auto& match : kMatches) {
    SCOPED_TRACE(match.name);
    const MatchRun second = battle_match::run_match(match.setup);
    ASSERT_TRUE(second.started) << second.stop_reason;
    ASSERT_GE(match.first.ram_hashes.size(), match.setup.frames);
    EXPECT_EQ(match.first.ram_hashes, second.ram_hashes);
    ASSERT_EQ(match.first.match.size(), second.match.size());
    EXPECT_EQ(std::memcmp(match.first.match.data(), second.match.data(),
                          second.match.size() * sizeof(BattleMatchFrame)),
              0);
  }
}

}  // namespace
