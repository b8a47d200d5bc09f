/*
 * Holds the rule tables and answers queries about them. Loading expands each packed record into
 * the master table and copies it to the working table, whose opponents are later redrawn when a
 * rule starts. Field queries read the working table, so they see the drawn opponents, and the
 * current rule is found through the id kept in the battle state.
 */
#include "battle/mode3_rules.h"

#include "battle/battle_state.h"
#include "battle/mode3_tournament.h"
#include "core/base/pin.h"
#include "sdk/string.h"

static_assert(sizeof(Mode3Row) == 16);
static_assert(sizeof(Mode3Rule) == 1376);
static_assert(__builtin_offsetof(Mode3Rule, conditions) == 1036);
// 1036 + 16 condition rows of 16 bytes = 1292. The three blocks take 78 bytes, and 2 reserved
// bytes bring field_11 to 1372.
static_assert(__builtin_offsetof(Mode3Rule, blocks) == 1292);
static_assert(__builtin_offsetof(Mode3Rule, field_11) == 1372);

GAME_PIN(MODE3_RULES) Mode3RuleTables GameMode3Rules;

namespace {

// The package form's places.
constexpr uint32_t kSourceRows = 12, kSourceConditions = 396, kSourceBlocks = 652, kSourceField11 = 732;
constexpr int32_t kBlockParts[3][2] = {{0, 3}, {3, 5}, {8, 5}};  // first value, values

}  // namespace

extern "C" {

Mode3Rule* ProgRuleRecord(int32_t n, int32_t copy) {
  if (n < 0 || n >= kMode3Rules) return nullptr;
  // Any `copy` other than 1 selects the master record.
  return copy == 1 ? &GameMode3Rules.working[n] : &GameMode3Rules.master[n];
}

Mode3Rule* ProgWorkingRule(int32_t n) { return ProgRuleRecord(n, 1); }
Mode3Rule* ProgMasterRule(int32_t n) { return ProgRuleRecord(n, 0); }
Mode3Rule* ProgCurrentRule(void) { return ProgWorkingRule(ProgGetRuleId()); }
int32_t ProgGetRuleId(void) { return GameBattle.rule_id; }
void ProgSetRuleId(int32_t rule) { GameBattle.rule_id = rule; }

// The package form has 24 participant rows where the record has 64, so everything after the rows
// sits at another offset and is copied piece by piece. Rows 24 to 63 stay zero, which reads as
// empty.
void ProgCopyRuleSource(Mode3Rule* out, const uint8_t* source) {
  memset(out, 0, sizeof *out);
  memcpy(out, source, __builtin_offsetof(Mode3Rule, reserved_10));
  memcpy(out->rows, source + kSourceRows, kMode3SourceRows * sizeof(Mode3Row));
  memcpy(out->conditions, source + kSourceConditions, sizeof out->conditions);
  memcpy(out->blocks, source + kSourceBlocks, sizeof out->blocks);
  memcpy(&out->field_11, source + kSourceField11, sizeof out->field_11);
}

void ProgLoadRules(const void* source) {
  const uint8_t* const bytes = static_cast<const uint8_t*>(source);
  for (int32_t n = 0; n < kMode3Rules; ++n) {
    ProgCopyRuleSource(&GameMode3Rules.master[n], bytes + n * kMode3RuleSourceBytes);
    // The working record is usable before any roster is built.
    GameMode3Rules.working[n] = GameMode3Rules.master[n];
  }
}

void ProgLoadSetTable(const void* source) { memcpy(GameMode3.set_ids, source, sizeof GameMode3.set_ids); }

int32_t ProgRuleSetId(int32_t n) { return n >= 0 && n < kMode3SetIds ? GameMode3.set_ids[n] : 0; }

int32_t ProgRowField(const Mode3Row* row, int32_t f) {
  switch (f) {
    case 0: return row->character;
    case 1: return row->set_id;
    case 2: return row->variant;
    case 3: return static_cast<int32_t>(row->player_flags);
    case 4: return static_cast<int32_t>(row->row_flags);
    default: return 0;
  }
}

int32_t ProgRuleBlockValue(const int16_t* block, int32_t part, int32_t n) {
  if (part < 0 || part > 2 || n < 0 || n >= kBlockParts[part][1]) return 0;
  return block[kBlockParts[part][0] + n];
}

// The meaning of `a` depends on the field: a row's field number for 1 and 2, a block part for 3 to
// 5. Field 4 with a 1 and n 2 reads blocks[1][3 + 2].
int32_t ProgGetRuleField(int32_t rule, int32_t field, int32_t a, int32_t n) {
  const Mode3Rule* const r = rule == -1 ? ProgCurrentRule() : ProgWorkingRule(rule);
  if (r == nullptr) return -1;
  switch (field) {
    case 0: return r->flags;
    case 1: return n >= 0 && n < kMode3ParticipantRows ? ProgRowField(&r->rows[n], a) : 0;
    case 2: return n >= 0 && n < kMode3ConditionRows ? ProgRowField(&r->conditions[n], a) : 0;
    case 3: case 4: case 5: return ProgRuleBlockValue(r->blocks[field - 3], a, n);
    case 6: return n >= 0 && n < 3 ? r->items[n] : 0;
    case 7: return r->group;
    case 8: return r->placing;
    case 9: return r->participants;
    case 10: return r->sound_set;
    case 11: return static_cast<int32_t>(r->field_11);
    default: return -1;
  }
}

int32_t ProgCountRulesInGroup(int32_t g) {
  int32_t count = 0;
  for (const Mode3Rule& r : GameMode3Rules.working) count += r.group == g ? 1 : 0;
  return count;
}

int32_t ProgHalfSlots(void) { return kMode3Groups; }
int32_t ProgSpareByte(void) { return GameMode3.spare; }

int32_t ProgClearSpareByte(void) {
  GameMode3.spare = 0;
  return 0;
}

}  // extern "C"
