/*
 * Reads a fighter's status words, action and character to classify its motion and to judge action
 * changes; it keeps no state of its own. The motion class comes from one of two routines, chosen
 * by the motion flags, in which later tests override earlier ones. A transition is first checked
 * against the rule for the new action, then against the attack rule.
 */
#include "secondary_motion/chain_rules.h"

#include "battle/battle_state.h"
#include "fighters/chr_action.h"

namespace {

constexpr uint32_t kFourPlayers = 0x80000000u;

bool between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

template <int N>
bool one_of(int32_t v, const int32_t (&list)[N]) {
  for (const int32_t item : list) {
    if (item == v) return true;
  }
  return false;
}

// The actions whose end opens a window into standing (L0); L1 is L0 without 57 and 228.
bool in_l0(int32_t c) {
  static constexpr int32_t kSingles[] = {32, 33, 34, 51, 52, 53, 57, 64, 65, 66, 67, 68, 98, 99, 227, 228, 512};
  return one_of(c, kSingles) || between(c, 72, 83);
}

bool in_l1(int32_t c) { return c != 57 && c != 228 && in_l0(c); }

bool held_class_actions(int32_t a) {
  return between(a, 64, 68) || between(a, 72, 84) || between(a, 96, 107) || a == 112 || a == 396;
}

// Starts at 1 and lets the last match win, so the order of the tests is their priority: action 54
// with status bit 0x2000000 set ends as 8, not 7.
int32_t moving_class(const FighterObject* f) {
  const uint32_t s1 = ChainStatusWord(f, 1);
  const int32_t a = f->action;
  const int32_t c = f->character;
  int32_t cls = 1;
  if (s1 & (0x100000u | 0x8000000u)) cls = 2;
  if (held_class_actions(a)) cls = 2;
  if (c == 84 && ((s1 & 0x20u) || a == 9 || a == 10 || a == 12 || a == 13)) cls = 4;
  if ((s1 & 0x2000000u) || (ChainStatusWord(f, 4) & 0x2u)) cls = 7;
  if (c == 77 && (a == 176 || a == 177)) cls = 9;
  if (a == 54) cls = 8;
  if ((GameBattle.battle_flags & kFourPlayers) && c == 76 && (a == 162 || a == 400)) cls = 8;
  return cls;
}

int32_t still_class(const FighterObject* f) {
  const uint32_t s1 = ChainStatusWord(f, 1);
  const int32_t a = f->action;
  int32_t cls = 0;
  // Actions 192 to 197 mask only this bit; the tests below can still give 3.
  if (!between(a, 192, 197) && (s1 & 0x8000u)) cls = 3;
  if (s1 & 0x1000000u) cls = 3;
  if (a == 128 || a == 129) cls = 3;
  if (f->character == 77 && (a == 176 || a == 177)) cls = 9;
  return cls;
}

// The rule tried when the one for the new action did not fire: only while attacking.
bool attack_rule(const FighterObject* f, int32_t c, int32_t p) {
  static constexpr int32_t kEnds[] = {32, 33, 34, 51, 52, 53, 98, 99};
  static constexpr int32_t kLandings[] = {51, 52, 53};
  if (!(ChainStatusWord(f, 1) & 0x2000u)) return false;
  return one_of(c, kEnds) || (c == 0 && (p == 227 || p == 228)) || (c == 8 && one_of(p, kLandings));
}

}  // namespace

uint32_t ChainStatusWord(const FighterObject* fighter, int32_t k) {
  // Word 1 is status[0] and word 9 is status[8]. The fighter isn't checked, so callers must rule
  // out null first.
  if (k < 0 || k > 9) return 0;
  return k == 0 ? fighter->state_flags : fighter->status[k - 1];
}

int32_t ChainMotionClass(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  return (ChrMotionFlags(fighter) & 0x22000u) ? moving_class(fighter) : still_class(fighter);
}

int32_t ChainTransitionRule(const FighterObject* fighter, int32_t next, int32_t current, int32_t previous,
                            int32_t previousSubState) {
  static constexpr int32_t kIntoCrouch[] = {48, 49, 50};
  static constexpr int32_t kAfterLanding[] = {51, 52, 53, 34, 67, 68};
  static constexpr int32_t kMoves[] = {1, 2, 3, 5, 8, 9, 129, 130, 131};
  if (fighter == nullptr) return 0;
  bool fired = false;
  if (next == 13) {
    fired = one_of(current, kIntoCrouch);
  } else if (next == 0) {
    // Action 8 counts only when it followed a landing: 52, then 8, then 0 fires.
    fired = current == 14 || (current == 8 && one_of(previous, kAfterLanding)) || current == 230 || in_l0(current);
  } else if (next == 15) {
    fired = ChrActionSubState(fighter) == 18 && previousSubState == 15;
  } else if (one_of(next, kMoves)) {
    // 228 is let in by name although L1 leaves it out, so of the L0 actions only 57 fails here.
    fired = (current == 0 && (previous == 227 || previous == 228)) || current == 228 || in_l1(current);
  }
  // The attack rule doesn't look at `next`, so it can fire even for actions that have no rule
  // above.
  return fired || attack_rule(fighter, current, previous) ? 1 : 0;
}
