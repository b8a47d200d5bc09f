/*
 * Compares the round's ticks and the fighter's life with three pairs of limits from a table 0
 * record, starting at grade 0 and stopping at the first pair met.
 */
#include "gamedata/gd_goal_grade.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_mode_tables.h"

namespace {

constexpr int32_t kGradedSubMode = 1, kNoGrade = 3, kFirstLimitField = 18, kGrades = 3;

bool limit_met(int32_t limit, bool met) { return limit < 0 || met; }

}  // namespace

extern "C" int32_t ProgGoalGrade(const FighterObject* fighter, int32_t table_index) {
  if (GameBattle.game_sub_mode != kGradedSubMode) return kNoGrade;
  // The cast drops the fraction: a ratio of 0.499 becomes 49 and misses a limit of 50.
  const auto life = static_cast<int32_t>(BtlLifeRatio(fighter) * 100.0f);
  const int32_t ticks = GameBattle.round_ticks;
  for (int32_t grade = 0; grade < kGrades; ++grade) {
    // Grade 1 reads fields 20 and 21.
    const int32_t time = GdModeField(0, table_index, kFirstLimitField + 2 * grade);
    const int32_t least_life = GdModeField(0, table_index, kFirstLimitField + 2 * grade + 1);
    if (limit_met(time, time >= ticks) && limit_met(least_life, least_life <= life)) {
      return grade == 0 && GameOptions.goal_grade_floor == 1 ? 1 : grade;
    }
  }
  return kNoGrade;
}
