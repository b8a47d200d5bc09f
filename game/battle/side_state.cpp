/*
 * Runs one small state machine per side on the battle's first two side records. SideStateSet
 * stores the state, then resets the timer, counts and score words that the state needs.
 * SideStateTick moves both timers once, and when state 4's countdown ends it enters state 5
 * through SideStateSet. A hold set by SideTimersHold outlives these state changes; here only the
 * zeroing in SideStateInit drops it.
 */
#include "battle/side_state.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kTimerHeld = 0x1, kFlag4 = 0x4, kFlag10 = 0x10, kFlag40 = 0x40;
constexpr int32_t kScoreAttackMode = 4;
constexpr int32_t kCycle = 120, kCountdown = 299, kShortWait = 60, kLongWait = 1799;
// BattleFlags bits that keep side 0's and side 1's state-4 countdown at its start.
constexpr uint32_t kCountdownHeld[2] = {0x40000, 0x80000};

// Words +36 .. +60 of a side record: the sums and counts a score battle starts again.
void clear_counts(SideResult& side) {
  side.life_percent_sum = 0;
  side.round_ticks_total = 0;
  side.untouched_wins[0] = side.untouched_wins[1] = 0;
  side.rounds_won = 0;
  side.special_wins = 0;
  side.wins_in_time = 0;
}

void enter_cleared(SideResult& r, ScoreRecord& score) {
  r.timer = 0;
  r.character = -1;
  r.result_word = -1;
  r.variant = 0;
  r.score_copies[0] = r.score_copies[1] = r.score_copies[2] = 0;
  r.life_percent_sum = r.round_ticks_total = 0;
  r.untouched_wins[0] = r.untouched_wins[1] = 0;
  r.rounds_won = 0;
  score.score = score.time = score.wins = score.words[0] = 0;
  r.flags &= ~(kFlag4 | kFlag10 | kFlag40);
}

void enter_ready(SideResult& r, const SideResult& o, ScoreRecord& score) {
  r.score_copies[0] = 0;
  score.score = 0;
  r.timer = 0;
  r.variant = 0;
  if (GameBattle.game_mode == kScoreAttackMode) score.wins = 0;
  if (o.state == 2) r.result_word = -1;
  r.flags &= ~kFlag40;
}

// Timers that count down unless the side is held; they stop at 0.
bool count_down(SideResult& r) {
  // A held side skips the decrement but still takes the test below: a held timer of 5 stays 5 and
  // returns false, a held 0 returns true on each call. Unheld, 1 becomes 0 and returns true at
  // once.
  if ((r.flags & kTimerHeld) == 0) --r.timer;
  if (r.timer > 0) return false;
  r.timer = 0;
  return true;
}

void tick_side(int32_t s) {
  SideResult& r = GameBattle.side_results[s];
  switch (r.state) {
    case 0:
    case 1:
    case 2:
      // Runs from 0 to 119; the 120th tick from 0 wraps.
      if (++r.timer >= kCycle) r.timer = 0;
      return;
    case 4:
      // Rewound before the decrement, so an unheld side stands at 298 after each such tick and
      // state 5 is not reached.
      if ((GameBattle.battle_flags & kCountdownHeld[s]) != 0) r.timer = kCountdown;
      if (count_down(r)) SideStateSet(s, 5);
      return;
    case 5:
    case 6:
      count_down(r);
      return;
    default:
      return;
  }
}

}  // namespace

extern "C" {

void SideStateInit(void) {
  memset(&GameBattle.side_results[0], 0, 2 * sizeof(SideResult));
  SideStateSet(0, 0);
  SideStateSet(1, 0);
}

void SideStateSet(int32_t side, int32_t v) {
  if (side < 0 || side > 1 || v < 0 || v >= kSideStates) return;
  SideResult& r = GameBattle.side_results[side];
  SideResult& o = GameBattle.side_results[1 - side];
  ScoreRecord& score = GameBattle.scores[side];
  r.state = v;
  switch (v) {
    case 0:
      enter_cleared(r, score);
      return;
    case 1:
      enter_ready(r, o, score);
      return;
    case 2:
      r.timer = 0;
      r.character = GamePlayerEntries.entries[side].character;
      r.variant = GamePlayerEntries.entries[side].form;
      return;
    case 4:
      r.timer = kCountdown;
      score.wins = 0;
      r.score_copies[2] = 0;
      // Ends the other side's countdown at its next tick: 0 goes to -1, count_down puts it back to
      // 0 and returns true, and that side enters state 5, unless its BattleFlags bit rewinds the
      // timer first.
      if (o.state == 4) o.timer = 0;
      return;
    case 5:
    case 6:
      // The tick doesn't leave states 5 and 6: their timer stops at 0 and waits for a
      // SideStateSet.
      r.timer = v == 5 ? kShortWait : kLongWait;
      r.result_word = -1;
      r.flags &= ~kFlag4;
      if (v == 5) score.words[0] = 0;
      return;
    default:
      return;
  }
}

void SideStateTick(void) {
  tick_side(0);
  tick_side(1);
  SideResult* sides = GameBattle.side_results;
  // Comes after both ticks, so the side in state 0 copies the value just counted and the two
  // cycles stay in phase.
  if (sides[0].state == 2 && sides[1].state == 0) sides[1].timer = sides[0].timer;
  if (sides[0].state == 0 && sides[1].state == 2) sides[0].timer = sides[1].timer;
}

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
