/*
 * Decides from the unlock flags, the rule table and words of the options record which unlocks are
 * due, and grants them on request. GdRewardQuery goes through groups of ids in a fixed order; an
 * id in a range is due when its flag is not yet set and GdRewardCheck accepts it. A grant sets
 * that flag, so the next query moves on to what is left. The rule table is walked up to a row of
 * negative kind, so it must end with one.
 */
#include "gamedata/gd_unlocks.h"

#include "battle/battle_state.h"
#include "battle/unlock_flags.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_data.h"
#include "gamedata/gd_rewards.h"
#include "network/save_items.h"
#include "network/save_record.h"

namespace {

constexpr int32_t kStageShareGroup = 2;
constexpr int32_t kChoiceMarks = 6;  // a choice flag 320-325 marks 326-331 when granted
constexpr int32_t kStepKind = 5;
// Words of the options record the checks read.
constexpr uint32_t kLowWords = 0x24C;    // ten words, the smallest
constexpr uint32_t kHighWords = 0xD4C;   // five words, the largest
constexpr uint32_t kAllWords = 0x224;    // four words, all non-zero
constexpr uint32_t kCounters = 0xD0;     // per unlock id from 770
constexpr uint32_t kCountWord = 0x1A14;  // a count that grants unlock 4

struct Range {
  int32_t first, last, check, partner;  // partner: the id offset granted with each
};
// The third value is the kind handed to GdRewardCheck, which narrows the first range to 348-423
// and the second to 542. The partner is an offset, not an id: granting 350 also grants 436, and
// 542 also grants 577.
constexpr Range kRanges[] = {{340, 425, 0, 86}, {512, 542, 1, 35}, {668, 760, 2, 0}};
constexpr Range kSingles = {761, 768, 2, 0};
constexpr Range kCounted = {770, 854, 3, 0};

// The offset counts bytes from the start of GameOptions, so neighbouring words are 4 apart.
int32_t options_word(uint32_t offset) {
  return *reinterpret_cast<const int32_t*>(reinterpret_cast<const uint8_t*>(&GameOptions) + offset);
}

bool condition_met(const GdUnlockRule& rule) {
  switch (rule.condition) {
    case kGdUnlockPercent: return GdUnlockPercent(kStageShareGroup) >= static_cast<float>(rule.a);
    // A choice is tested like a plain flag; the two differ only in grant_choices.
    case kGdUnlockFlag: case kGdUnlockChoice: return ProgTestUnlock(rule.a) != 0;
    case kGdUnlockCounter: return options_word(static_cast<uint32_t>(rule.a)) > 0;
    case kGdUnlockSysFlag: return BtlTestSysFlag(static_cast<uint32_t>(rule.a)) != 0;
    default: return false;
  }
}

// Whether every rule of the kind and id holds; `listed` says whether there is one.
bool rules_hold(int32_t kind, int32_t id, bool& listed) {
  listed = false;
  for (const GdUnlockRule* rule = kGdUnlockRules; rule->kind >= 0; ++rule) {
    if (rule->kind != kind || rule->id != id) continue;
    listed = true;
    if (!condition_met(*rule)) return false;
  }
  // Also reached when no rule names the id, with listed left false: kind 3 accepts that, while
  // listed_rules_hold turns it down.
  return true;
}

bool listed_rules_hold(int32_t kind, int32_t id) {
  bool listed;
  return rules_hold(kind, id, listed) && listed;
}

// Grants the marks of the choices that let the id through.
void grant_choices(int32_t id) {
  for (const GdUnlockRule* rule = kGdUnlockRules; rule->kind >= 0; ++rule) {
    if (rule->kind == 0 && rule->id == id && rule->condition == kGdUnlockChoice) ProgSetUnlock(rule->a + kChoiceMarks);
  }
}

bool all_unlocked(int32_t first, int32_t last) {
  for (int32_t id = first; id <= last; ++id) {
    if (ProgTestUnlock(id) == 0) return false;
  }
  return true;
}

bool all_items_but_the_last() {
  for (int32_t item = 1; item <= kGdRewardItems; ++item) {
    // Items 233-245 and those from 251 up may be missing, but 246-250 between them still count.
    const bool excused = (item >= 233 && item <= 245) || item >= 251;
    if (!excused && SaveTestItemFlagA(item) == 0) return false;
  }
  return true;
}

int32_t extreme_word(uint32_t first, int32_t count, bool largest) {
  int32_t result = options_word(first);
  for (int32_t i = 1; i < count; ++i) {
    const int32_t word = options_word(first + 4 * static_cast<uint32_t>(i));
    if (largest ? word > result : word < result) result = word;
  }
  return result;
}

bool due(int32_t check, int32_t id) { return ProgTestUnlock(id) == 0 && GdRewardCheck(check, id) != 0; }

void grant(int32_t id, int32_t partner) {
  ProgSetUnlock(id);
  if (partner != 0) ProgSetUnlock(id + partner);
  grant_choices(id);
}

// Every due unlock of the range, granted when `apply`; whether there was one.
bool range_due(const Range& range, bool apply) {
  bool found = false;
  // The loop does not stop at the first hit, so one query grants the whole range. Rules read the
  // flags live, so with apply a grant can make a later id due in the same pass, but not an earlier
  // one.
  for (int32_t id = range.first; id <= range.last; ++id) {
    if (!due(range.check, id)) continue;
    found = true;
    if (apply) grant(id, range.partner);
  }
  return found;
}

// The first of the single unlocks 761-768 due, granted when `apply`; -1 when none.
int32_t single_due(bool apply) {
  // Unlike a range, this grants at most one id per query, and the caller gets that very id.
  for (int32_t id = kSingles.first; id <= kSingles.last; ++id) {
    if (!due(kSingles.check, id)) continue;
    if (apply) grant(id, 0);
    return id;
  }
  return -1;
}

// The first of the last steps due (unlocks 1, 3 and 4, then the data's steps), granted when
// `apply`; -1 when none.
int32_t step_due(bool apply) {
  const struct {
    int32_t id;
    bool met;
  } fixed[] = {{1, GdRewardCheck(9, 0) != 0}, {3, GdRewardCheck(4, 0) != 0}, {4, options_word(kCountWord) > 0}};
  for (const auto& step : fixed) {
    if (!step.met || ProgTestUnlock(step.id) != 0) continue;
    if (apply) grant(step.id, 0);
    return step.id;
  }
  for (const GdUnlockRule* rule = kGdUnlockRules; rule->kind >= 0; ++rule) {
    // Several rows may share an id, so a row only proposes it; all kind 5 rows of that id must
    // hold before it is granted.
    if (rule->kind != kStepKind || ProgTestUnlock(rule->id) != 0 || !listed_rules_hold(kStepKind, rule->id)) continue;
    if (apply) grant(rule->id, 0);
    return rule->id;
  }
  return -1;
}

}  // namespace

extern "C" {

int32_t GdRewardCheck(int32_t kind, int32_t id) {
  switch (kind) {
    case 0: return id >= 348 && id <= 423 && listed_rules_hold(0, id) ? 1 : 0;
    case 1: return id == 542 && ProgTestUnlock(136) != 0 ? 1 : 0;
    case 2: return id >= 668 && id <= 768 && listed_rules_hold(2, id) ? 1 : 0;
    case 3: {
      if (id < kCounted.first || id > kCounted.last) return 0;
      bool listed;
      // Id 772 reads the counter at 0xD0 + 4 * 2 = 0xD8. Rules are optional for this kind, so
      // listed is not looked at.
      return options_word(kCounters + 4 * static_cast<uint32_t>(id - kCounted.first)) > 0 && rules_hold(3, id, listed) ? 1 : 0;
    }
    case 4: return all_unlocked(341, 424) ? 1 : 0;
    case 5:
      for (const uint8_t byte : GameSave.progress_list) {
        if (byte == 0) return 0;
      }
      return 1;
    // Kinds 6 and 7 return the record word itself, which can be any number, not a yes or no.
    case 6: return extreme_word(kLowWords, 10, false);
    case 7: return extreme_word(kHighWords, 5, true);
    case 8: return all_items_but_the_last() ? 1 : 0;
    case 9:
      for (uint32_t i = 0; i < 4; ++i) {
        if (options_word(kAllWords + 4 * i) == 0) return 0;
      }
      return 1;
    default: return 0;
  }
}

int32_t GdRewardQuery(int32_t kind, int32_t a, int32_t b) {
  if (kind == 4) {
    if (BtlTestSysFlag(static_cast<uint32_t>(a)) != 0) return 0;
    // Setting the flag while reporting it clear makes the answer 1 a one-time event; with b 0 the
    // call only asks.
    if (b != 0) BtlSetSysFlag(static_cast<uint32_t>(a));
    return 1;
  }
  if (kind != 5) return 0;
  const bool apply = a != 0;
  for (const Range& range : kRanges) {
    // Only the first group with something due is handled, and the answer names the range, not the
    // unlock: 350 alone due answers 340. To grant everything, a caller passes a not 0 and repeats
    // until -1.
    if (range_due(range, apply)) return range.first;
  }
  const int32_t single = single_due(apply);
  if (single >= 0) return single;
  if (range_due(kCounted, apply)) return kCounted.first;
  return step_due(apply);
}

}
