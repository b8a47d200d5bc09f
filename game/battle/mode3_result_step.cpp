/*
 * Runs one step of the contest after a battle, chosen by the result state. Set-up and win counts
 * do their work without writing the state here. The judge step moves table_index on while battles
 * remain, and otherwise stores the outcome as the new state after setting its flags.
 */
#include "battle/mode3_result_step.h"

#include "battle/battle_state.h"
#include "battle/mode3_tournament.h"
#include "battle/unlock_flags.h"
#include "network/save_flags.h"

namespace {

constexpr int32_t kFinalRules[] = {54, 55};
constexpr int32_t kFinalWon = 643, kFinalDone = 644, kFirstDone = 640, kFirstDoneToo = 641;
constexpr int32_t kFirstDoneRules = 50;

bool final_rule(int32_t rule) { return rule == kFinalRules[0] || rule == kFinalRules[1]; }

int32_t judge() {
  const int32_t rule = ProgGetRuleId();
  int32_t r = ProgJudgeRule();
  // A time limit of 0 overrules even a won judgement, but the contest still counts as done for the
  // unlocks below.
  if (GameBattle.time_limit == 0) r = 0;
  if (r == 2) {
    SaveSetFlag56c(rule);
    if (final_rule(rule)) ProgSetUnlock(kFinalWon);
    return kMode3StateWon;
  }
  if (r != 0 && r != 1) return kMode3StateFailed;
  if (final_rule(rule)) ProgSetUnlock(kFinalDone);
  if (ProgTestUnlock(kFirstDone) == 0 && rule < kFirstDoneRules) {
    ProgSetUnlock(kFirstDone);
    ProgSetUnlock(kFirstDoneToo);
  }
  return r == 1 ? kMode3StatePlaced : kMode3StateFailed;
}

}  // namespace

extern "C" {

int32_t BtlMode3ResultStep(void) {
  BattleState& b = GameBattle;
  switch (b.mode3_result_state) {
    case kMode3StateSetup: ProgSetupBattle(&b.stage); break;
    case kMode3StateWinCounts: ProgInitWinCounts(); break;
    case kMode3StateJudge:
      if (ProgRuleFinished() == 0) {
        ++b.table_index;
      } else {
        b.mode3_result_state = judge();
      }
      break;
    default: break;
  }
  return b.mode3_result_state;
}

}  // extern "C"
