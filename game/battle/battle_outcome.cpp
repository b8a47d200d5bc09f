/*
 * Turns the marks, flags and game mode of the current battle into the number BtlOutcomeCode()
 * returns. Scene 12 picks a handler by game_mode; the other handled scenes are answered directly.
 * On the way the handlers write side states, unlocks, saved stage data and the reported mark, so
 * the call changes state: in mode 2, sub mode 2, a second call with the won mark still set
 * advances table_index again. Codes repeat between scenes: 1, for instance, comes from scenes 6,
 * 12 and 23.
 */
#include "battle/battle_outcome.h"

#include "battle/battle_state.h"
#include "battle/mode3_result_step.h"
#include "battle/round_result.h"
#include "battle/side_state.h"
#include "battle/stage_records.h"
#include "battle/unlock_flags.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_setup.h"
#include "gamedata/gd_unlocks.h"
#include "network/save_record.h"

namespace {

constexpr uint32_t kReported = 0x2;          // outcome marks: a final result was reported
constexpr uint32_t kGaveUp = 0x20;           // RoundFlags
constexpr uint32_t kFirstWinRound = 0x4;     // RoundFlags, game mode 1
constexpr uint32_t kScoreBattle = 0x00800000, kStageRun = 0x40000000;  // BattleFlags
constexpr uint32_t kScoreOutcome = 0x20;     // side flags
constexpr uint32_t kSubModeTwo = 0x2;
constexpr uint32_t kContestWon = 0x2000;    // BattleFlags, game mode 3
constexpr int32_t kAllRewardsGiven = -1, kRewardDue = 5;
constexpr int32_t kRunUnlock = 338, kStageUnlocks = 112, kNextStage = 8, kSkipStage = 9, kFastClear = 61,
                  kStageReached = 60, kLastStage = 24, kFieldStep = 25;

BattleState& battle() { return GameBattle; }
void report() { battle().outcome_marks |= kReported; }
bool marked(uint32_t mark) { return (battle().battle_flags & mark) != 0; }
bool gave_up() { return (battle().round_flags & kGaveUp) != 0; }
bool all_rewards_given() { return GdRewardQuery(kRewardDue, 0, 0) == kAllRewardsGiven; }

void side_states(int32_t v) {
  SideStateSet(0, v);
  SideStateSet(1, v);
}

// The side whose score the ladder counts: side 0 while it is in state 2.
int32_t counted_side() { return battle().side_results[0].state == 2 ? 0 : 1; }

// The test comes before the set; afterwards the unlock would already read as held and a new one
// would go uncounted.
void set_unlock_counting(int32_t id) {
  if (ProgTestUnlock(id) == 0) ProgNewUnlockAdd();
  ProgSetUnlock(id);
}

// A won stage of the stage run: its grade, the stages it opens and the new-unlock count.
void record_won_stage(int32_t stage) {
  // The reset has to stay ahead of the ProgNewUnlockAdd() calls below, or it would wipe what they
  // add.
  ProgNewUnlockReset();
  ProgSetUnlock(kRunUnlock);
  ProgSetUnlock(kStageUnlocks + stage);
  const int8_t grade = static_cast<int8_t>(GameStageResult.grade);
  if (stage >= 0 && stage < kSaveStages1) {
    int8_t& best = reinterpret_cast<int8_t&>(GameSave.new_record_fill[stage]);
    // A lower grade is better and -1 stands for no grade yet: a stored 3 with a new 1 becomes 1, a
    // stored 1 with a new 3 stays. The range check guards this array alone; a stage outside it
    // still goes through the unlocks.
    if (best == -1 || grade < best) best = grade;
  }
  const int32_t v = GdModeField(0, stage, kFieldStep);
  // A step of 2 or more jumps over the following stage, which is then unlocked too: stage 3 with
  // step 2 sets 9 + 3 = 12, the id kNextStage gives stage 4.
  if (v >= 2) {
    ProgSetUnlock(kSkipStage + stage);
    // The unsigned cast turns a negative grade into a huge number, so just grades 0 and 1 pass.
    if (static_cast<uint32_t>(GameStageResult.grade) < 2 && ProgTestUnlock(kFastClear + stage) == 0) {
      ProgSetUnlock(kFastClear + stage);
      ProgNewUnlockAdd();
      // Takes back the run unlock set near the top. Once the fast-clear unlock is held, the test
      // above fails and the run unlock stays.
      ProgClearUnlock(kRunUnlock);
    }
  }
  // Sums from 55 to 60 open nothing here. Otherwise stage 3 with step 2 sets 8 + 5 = 13 and 60 + 5
  // = 65, and of these two the first alone can raise the new-unlock count.
  if (stage + v < 55 || stage + v > 60) {
    set_unlock_counting(kNextStage + stage + v);
    ProgSetUnlock(kStageReached + stage + v);
  }
  ProgMarkStageCleared();
}

void record_lost_stage(int32_t stage) {
  GameSave.last_stage_1 = stage;
  if (stage >= 0 && stage < kSaveStages1) GameSave.stage_first_clear_1[stage] = 0;
  GameStageResult.first_clear = 0;
}

int32_t stage_run_code() {
  BattleState& b = battle();
  if (marked(kOutcomeWonMark)) {
    report();
    return 4;
  }
  if (!marked(kOutcomeLostMark)) return 0;
  report();
  const int32_t stage = b.table_index;
  // The lost mark ends the stage either way; this round flag decides whether it is recorded as won
  // or lost. Both can answer 7, and a recorded win on stage 24 answers 12.
  if ((b.round_flags & kRoundSideWon) == 0) {
    record_lost_stage(stage);
    return 7;
  }
  record_won_stage(stage);
  return stage == kLastStage ? 12 : 7;
}

int32_t trial_code() {
  BattleState& b = battle();
  if (b.game_sub_mode == 1) return stage_run_code();
  if (b.game_sub_mode != 2) return 0;
  if (marked(kOutcomeWonMark)) {
    report();
    ++b.table_index;
    return 4;
  }
  if (!marked(kOutcomeLostMark)) return 0;
  report();
  return 13;
}

int32_t ladder_lost() {
  report();
  side_states(0);
  SideTimersHold();
  battle().side_results[0].flags |= kScoreOutcome;
  battle().side_results[1].flags |= kScoreOutcome;
  return 3;
}

int32_t ladder_code() {
  BattleState& b = battle();
  b.battle_flags &= ~kScoreBattle;
  const int32_t s = counted_side();
  if (marked(kOutcomeWonMark)) return 2;
  if (marked(kOutcomeLostMark)) return ladder_lost();
  if (gave_up()) {
    report();
    // Giving up with no reward left to give ends like a loss, side states and flags included.
    return all_rewards_given() ? ladder_lost() : 6;
  }
  const ScoreRecord& score = b.scores[s];
  SideResult& side = b.side_results[s];
  side.score_copies[0] = score.score;
  side.score_copies[1] = score.time;
  side.score_copies[2] = score.words[0];
  return GdSetupBattle(b.game_mode, 1) == 1 ? 5 : 4;
}

int32_t run_code() {
  BattleState& b = battle();
  // Any of the three endings drops kStageRun before the branches below return; a run that goes on
  // reaches the setup at the end with the flag untouched.
  if (marked(kOutcomeWonMark) || marked(kOutcomeLostMark) || gave_up()) {
    report();
    b.battle_flags &= ~kStageRun;
  }
  if (marked(kOutcomeWonMark)) return 2;
  if (marked(kOutcomeLostMark)) {
    side_states(0);
    return 3;
  }
  if (gave_up()) {
    if (b.game_sub_mode == 3 || b.game_sub_mode == 4) return 3;
    return b.game_sub_mode == 1 || b.game_sub_mode == 2 ? 5 : 0;
  }
  return GdSetupBattle(b.game_mode, 1) == 1 ? 5 : 4;
}

int32_t versus_code() {
  if (marked(kOutcomeWonMark)) {
    side_states(1);
    return 2;
  }
  if (marked(kOutcomeLostMark)) {
    side_states(0);
    return 3;
  }
  // With neither mark set, a sub mode holding bit 0x2, such as 2 or 3, zeroes both sides and
  // answers 15; the others leave the sides alone.
  if ((battle().game_sub_mode & kSubModeTwo) == 0) return 0;
  side_states(0);
  return 15;
}

// Mode 3: a won or lost battle hands the contest to its result step.
int32_t contest_code() {
  // Runs even when the battle is still undecided and the answer is 0.
  report();
  if (marked(kContestWon) || marked(kOutcomeWonMark)) {
    // The state goes in first because BtlMode3ResultStep() takes no argument that could carry it.
    battle().mode3_result_state = kMode3StateJudge;
    BtlMode3ResultStep();
    SideStateSet(0, 1);
    return 8;
  }
  if (marked(kOutcomeLostMark)) {
    battle().mode3_result_state = kMode3StateJudge;
    BtlMode3ResultStep();
    side_states(0);
    return 14;
  }
  if (!gave_up()) return 0;
  side_states(0);
  // With the mode changed, a later call in scene 12 takes the mode 1 branch instead of coming back
  // here.
  battle().game_mode = 1;
  return 1;
}

int32_t battle_scene_code() {
  switch (battle().game_mode) {
    case 1:
      return (battle().round_flags & kFirstWinRound) == 0 ? 10 : 1;
    case 11:
      return 10;
    case 2:
      return trial_code();
    case 3:
      return contest_code();
    case 4:
      return ladder_code();
    case 5:
      return run_code();
    case 6:
    case 7:
    case 8:
    case 10:
      return versus_code();
    default:
      return 0;
  }
}

// Uses up the mark it answers, so scenes 17 and 23 do not answer the same mark twice.
int32_t clear_mark(uint32_t mark, int32_t code) {
  battle().battle_flags &= ~mark;
  return code;
}

}  // namespace

extern "C" {

int32_t BtlOutcomeCode(void) {
  BattleState& b = battle();
  switch (b.scene_code) {
    case 12:
      return battle_scene_code();
    case 10:
      if (b.game_mode == 3) return 2;
      side_states(0);
      return 0;
    case 6:
      if (all_rewards_given()) report();
      return 1;
    case 17:
      if (marked(kOutcomeWonMark)) return clear_mark(kOutcomeWonMark, 6);
      return b.side_results[counted_side()].result_word != 0 ? 7 : 5;
    case 23:
      if (marked(kOutcomeWonMark)) return clear_mark(kOutcomeWonMark, 1);
      if (marked(kOutcomeLostMark)) return clear_mark(kOutcomeLostMark, 2);
      GdSetupBattle(b.game_mode, 0);
      return 0;
    default:
      return 0;
  }
}

int32_t BtlReservedSeven(int32_t, int32_t, int32_t) { return 0; }

}  // extern "C"
