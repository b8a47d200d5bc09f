#pragma once
#include <vector>

#include "shared/battle_match_frames.h"

// A host model of a versus match of two rounds to win, played as the booted match program's
// flow plays it: from what the fighters' records say of each frame (their life, knock-outs,
// hit-stop, blocking states and fighter 0's pad), the battle state's round and match words,
// the side and score records, the rounds each fighter has won and what the flow's calls
// answer, frame by frame.
namespace battle_match {

struct MatchRules {
  int round_time = -1;    // the round's ticks at its start, -1 no limit
  int between_rounds = 20;  // frames from an undecided round's end to the next round's start
};

struct ModelFrame {
  unsigned battle_flags = 0, round_flags = 0;
  int rounds_to_win = 0, unfinished_rounds = 0, time_left = 0, round_ticks = 0;
  SideResult sides[2] = {};
  ScoreRecord scores[kScoreRecords] = {};
  int rounds_won[2] = {};
  int pause = kBattleMatchNotAsked, tick = kBattleMatchNotAsked, scored = kBattleMatchNotAsked;
  int decided = kBattleMatchNotAsked, outcome = kBattleMatchNotAsked, round_started = 0;
};

std::vector<ModelFrame> model_match(const std::vector<BattleMatchFrame>& run, const MatchRules& rules);

}  // namespace battle_match
