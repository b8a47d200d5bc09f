/*
 * Gives out items by setting their save flags and returns the item given, or 0 for none.
 * GdRewardForResult either looks up one fixed item by grade and rule, or turns a count or time
 * into a tier that GdRewardDraw draws from. Flag A decides whether an item is already obtained.
 */
#include "gamedata/gd_rewards.h"

#include "battle/battle_state.h"
#include "battle/unlock_flags.h"
#include "core/base/game_rand.h"
#include "gamedata/gd_data.h"
#include "network/save_items.h"

namespace {

constexpr int32_t kRuleMode = 3;
constexpr int32_t kFinalRule = 54;
constexpr int32_t kFinalRuleItem = 252;

struct Threshold {
  int32_t limit, tier;
};
// Counts below each limit, and times up to each limit, give the tier.
constexpr Threshold kCountTiers[] = {{5, 0}, {10, 1}, {30, 2}, {50, 3}, {70, 4}};
// A count of 70 or more passes every limit and gets this tier.
constexpr int32_t kCountTop = 5;
constexpr Threshold kTimeTiers[] = {{10800, 5}, {12600, 4}, {18000, 3}, {27000, 2}, {36000, 1}};
constexpr int32_t kTimeTop = 0;

struct FlagRange {
  int32_t first, last;
};
constexpr FlagRange kPercentGroups[] = {{112, 137}, {138, 163}, {112, 163}, {212, 237}, {238, 263}, {212, 263}};

bool row_open(const uint8_t* row) {
  // A 0 ends a row early, so a row may hold fewer items than its width.
  for (int i = 0; i < kGdRewardTierItems && row[i] != 0; ++i) {
    if (SaveTestItemFlagA(row[i]) == 0) return true;
  }
  return false;
}

int32_t give(int32_t item) {
  SaveSetItemFlagA(item);
  SaveSetItemFlagB(item);
  return item;
}

int32_t give_once(int32_t item) { return item == 0 || SaveTestItemFlagA(item) != 0 ? 0 : give(item); }

}  // namespace

extern "C" {

int32_t GdRewardDraw(int32_t tier) {
  if (tier >= kGdTiers) return 0;
  for (; tier > 0; --tier) {
    const uint8_t* row = kGdRewardTiers[tier];
    // The draw below repeats until it hits an item not yet obtained, so it ends only because this
    // check found one.
    if (!row_open(row)) continue;
    for (;;) {
      const int32_t item = row[game_rand_range(0, kGdRewardTierItems)];
      if (item != 0 && SaveTestItemFlagA(item) == 0) return give(item);
    }
  }
  return 0;
}

int32_t GdRewardForRule(int32_t grade, int32_t rule) {
  // Handled before the range check and whatever the grade is.
  if (rule == kFinalRule) return give_once(kFinalRuleItem);
  if (rule < 0 || rule >= kGdRewardRules || grade < 0 || grade >= kGdGrades) return 0;
  return give_once(kGdRewardGrades[grade][rule]);
}

int32_t GdRewardForResult(int32_t kind, int32_t, int32_t value) {
  // In this mode `kind` carries the grade and `value` the rule.
  if (GameBattle.game_mode == kRuleMode) return GdRewardForRule(kind, value);
  int32_t tier;
  if (kind == 2) {
    tier = kCountTop;
    for (const Threshold& t : kCountTiers) {
      if (value < t.limit) {
        tier = t.tier;
        break;
      }
    }
  } else if (kind == 1) {
    tier = kTimeTop;
    for (const Threshold& t : kTimeTiers) {
      // Time limits are inclusive, unlike the counts: 10800 gives tier 5 and 10801 tier 4, while a
      // count of 5 already gives tier 1.
      if (value <= t.limit) {
        tier = t.tier;
        break;
      }
    }
  } else {
    return 0;
  }
  return GdRewardDraw(tier);
}

int32_t GdRewardCount(void) {
  int32_t count = 0;
  for (int32_t item = 1; item <= kGdRewardItems; ++item) count += SaveTestItemFlagA(item);
  return count;
}

float GdUnlockPercent(int32_t group) {
  const bool known = group >= 0 && group < static_cast<int32_t>(sizeof kPercentGroups / sizeof kPercentGroups[0]);
  // An unknown group reads only flag 0, which keeps the divisor at 1. In group 0, 13 set flags of
  // 26 give 50.
  const FlagRange range = known ? kPercentGroups[group] : FlagRange{0, 0};
  int32_t set = 0;
  for (int32_t id = range.first; id <= range.last; ++id) set += ProgTestUnlock(id);
  return static_cast<float>(set) * 100.0f / static_cast<float>(range.last - range.first + 1);
}

}
