// The current rule's checks, the attachment-set restriction a rule puts on its battles and
// whether a rule may be started.
#include "battle/mode3_checks.h"

#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "battle/unlock_flags.h"
#include "gamedata/gd_data.h"
#include "network/save_flags.h"
#include "network/save_items.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kGameModeContest = 3;
constexpr int32_t kLastCharacter = 90;
constexpr int32_t kFirstCharacterFlag = 341, kLastCharacterFlag = 424;
constexpr int32_t kOwnedSets[] = {0, 311, 312, 313};
constexpr int32_t kNoForce = 464;

struct SetRange {
  int32_t first, last;
};
// Condition set ids that open a range: any id of 464-473 or 476-478 opens its whole range.
constexpr SetRange kSetRanges[] = {{464, 473}, {476, 478}};
// Set 0 opens these.
constexpr SetRange kAnySet[] = {{1, 252}, {464, 473}, {476, 478}};

bool in_contest() { return GameBattle.game_mode == kGameModeContest; }
// Restriction data left from a contest has no effect in other game modes.
bool restricted() { return in_contest() && GameMode3.restricted == 1; }

void allow(int32_t first, int32_t last) {
  for (int32_t s = first; s <= last; ++s) GameMode3.allowed_sets[s] = 1;
}

// A condition row matches character c: by class mask or by id.
bool matches(const Mode3Row& row, int32_t c) {
  // In a class row the character field is a mask, not an id.
  if ((row.row_flags & kRowClass) != 0) return (ProgCharClassMask(c) & row.character) != 0;
  return row.character == c;
}

// Some including row must match and no excluding row may. A rule without including rows therefore
// allows nobody, and an exclusion beats an inclusion wherever it stands in the list.
int32_t character_allowed(const Mode3Rule& rule, int32_t c) {
  if (c < 1 || c > kLastCharacter) return 0;
  bool allowed = false;
  for (const Mode3Row& row : rule.conditions) {
    if (row.character != 0 && (row.row_flags & kRowExclude) == 0 && matches(row, c)) allowed = true;
  }
  if (!allowed) return 0;
  for (const Mode3Row& row : rule.conditions) {
    if ((row.row_flags & kRowExclude) != 0 && matches(row, c)) return 0;
  }
  return 1;
}

int32_t first_fixed_set() {
  // The table's order decides, not the lowest set number; 0 means none is allowed.
  for (int32_t s : kGdMode3FixedSets) {
    if (GameMode3.allowed_sets[s] != 0) return s;
  }
  return 0;
}

// Id 470 opens all of 464-473, while 474 lies in no range and opens only itself. Ids outside the
// table are ignored.
void allow_condition_set(int32_t s) {
  if (s < 0 || s >= kMode3Sets) return;
  if (s == 0) {
    for (const SetRange& r : kAnySet) allow(r.first, r.last);
  } else {
    for (const SetRange& r : kSetRanges) {
      if (s >= r.first && s <= r.last) {
        allow(r.first, r.last);
        return;
      }
    }
    allow(s, s);
  }
}

bool some_allowed_owned() {
  for (int32_t s = 0; s < kMode3Sets; ++s) {
    if (GameMode3.allowed_sets[s] != 0 && SaveTestItemFlagA(s) != 0) return true;
  }
  return false;
}

const GdMode3Availability* availability_of(int32_t rule) {
  for (const GdMode3Availability* a = kGdMode3Availability; a->rule != -1; ++a) {
    if (a->rule == rule) return a;
  }
  return nullptr;
}

int32_t cleared_in_group(int32_t group) {
  int32_t count = 0;
  for (int32_t n = 0; n < kMode3Rules; ++n) {
    if (ProgWorkingRule(n)->group == group && SaveTestFlag56c(n) != 0) ++count;
  }
  return count;
}

bool every_character_unlocked() {
  for (int32_t id = kFirstCharacterFlag; id <= kLastCharacterFlag; ++id) {
    if (ProgTestUnlock(id) == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" {

// Outside a contest the answers restrict nothing: kinds 0 and 2 give 1, kinds 1 and 3 give 0, and
// kind 4 returns a unchanged.
int32_t ProgCheckRule(int32_t a, int32_t kind) {
  const Mode3Rule* const rule = ProgCurrentRule();
  const uint32_t flags = rule != nullptr ? rule->flags : 0;
  switch (kind) {
    case 0: return in_contest() && (flags & kRuleGuarded) != 0 ? 0 : 1;
    case 1:
      if (!in_contest()) return 0;
      // When a rule carries several of these flags, singles comes before pairs and pairs before
      // series.
      if ((flags & kRuleSingles) != 0) return kRuleSingles;
      if ((flags & kRulePairs) != 0) return kRulePairs;
      return (flags & kRuleSeries) != 0 ? kRuleSeries : 0;
    case 2:
      if (!in_contest()) return 1;
      return rule != nullptr ? character_allowed(*rule, a) : 0;
    case 3: return restricted() ? first_fixed_set() : 0;
    case 4:
      if (!restricted()) return a;
      // A set that is out of range, not allowed or not owned turns into 0.
      return a >= 0 && a < kMode3Sets && GameMode3.allowed_sets[a] != 0 && SaveTestItemFlagA(a) != 0 ? a : 0;
    default: return 0;
  }
}

int32_t ProgApplySetRestriction(int32_t rule) {
  if (!in_contest()) return 1;
  // The old restriction is dropped before the checks that can fail, so a refused rule leaves none
  // behind.
  GameMode3.restricted = 0;
  memset(GameMode3.allowed_sets, 0, sizeof GameMode3.allowed_sets);
  // These sets are marked as owned before ownership is tested at the end, so a rule that allows
  // one of 311 to 313 passes that test.
  for (int32_t s : kOwnedSets) SaveSetItemFlagA(s);
  const Mode3Rule* const master = ProgMasterRule(rule);
  if (master == nullptr || SaveTestFlag56a(rule) == 0) return 0;
  for (const Mode3Row& row : master->conditions) {
    // A row without the own-set flag, or with a set id out of range, adds no restriction.
    if ((row.row_flags & kRowOwnSet) == 0) continue;
    if (row.set_id < 0 || row.set_id >= kMode3Sets) continue;
    allow_condition_set(row.set_id);
    GameMode3.restricted = 1;
  }
  if (GameMode3.restricted == 0) return 1;
  return some_allowed_owned() ? 1 : 0;
}

void ProgForceRuleSet(void) {
  if (!restricted()) return;
  int32_t set = ProgCheckRule(-1, 3);
  // When the first fixed set is 464, the entries keep the sets they have.
  if (set == kNoForce) return;
  if (set == 0) {
    // With no fixed set, the lowest set that is both allowed and owned is taken; the loop stops at
    // the first nonzero answer.
    for (int32_t s = 0; s < kMode3Sets && set == 0; ++s) set = ProgCheckRule(s, 4) != 0 ? s : 0;
    if (set == 0) return;
  }
  for (Mode3Entry& e : GameMode3.entries) {
    if (e.row.character != 0) e.row.set_id = static_cast<int16_t>(set);
  }
}

// A rule without an availability row can be started. Otherwise bits 1 and 4 are tried in that
// order, and the first one present in both want and the row decides alone: want 7 with row flags 4
// returns the rule's 56a flag. Bit 2 is reached only when neither did.
int32_t ProgRuleAvailable(int32_t rule, int32_t want) {
  const GdMode3Availability* const a = availability_of(rule);
  if (a == nullptr) return 1;
  if ((want & 1) != 0 && (a->flags & 1) != 0) return every_character_unlocked() ? 1 : 0;
  if ((want & 4) != 0 && (a->flags & 4) != 0) return SaveTestFlag56a(rule);
  if ((want & 2) == 0) return 0;
  // A prerequisite or count of -1 means no such condition. Both must hold when both are given:
  // count 3 needs three rules of the same group with their 56c flag set.
  if (a->prerequisite != -1 && SaveTestFlag56c(a->prerequisite) == 0) return 0;
  if (a->count != -1) {
    const Mode3Rule* const r = ProgWorkingRule(rule);
    if (r == nullptr || cleared_in_group(r->group) < a->count) return 0;
  }
  return 1;
}

}  // extern "C"
