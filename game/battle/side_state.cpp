#include "battle/side_state.h"

#include "battle/battle_state.h"

namespace {

constexpr uint32_t kTimerHeld = 0x1;
constexpr int32_t kScoreAttackMode = 4;

// Words +36 .. +60 of a side record: the sums and counts a score battle starts again.
void clear_counts(SideResult& side) {
  side.life_percent_sum = 0;
  side.round_ticks_total = 0;
  side.untouched_wins[0] = side.untouched_wins[1] = 0;
  side.rounds_won = 0;
  side.special_wins = 0;
  side.wins_in_time = 0;
}

}  // namespace

extern "C" {

void SideTimersHold(void) {
  GameBattle.side_results[0].flags |= kTimerHeld;
  GameBattle.side_results[1].flags |= kTimerHeld;
}

void SideClearMode4(int32_t mode) {
  if (mode != kScoreAttackMode) return;
  clear_counts(GameBattle.side_results[0]);
  clear_counts(GameBattle.side_results[1]);
}

int32_t BtlSideStateWord(int32_t n) { return n == 0 ? GameBattle.no_draw : 0; }

}  // extern "C"
