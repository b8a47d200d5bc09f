// The rules of game mode 3: 56 rule records, each a contest of a format, its participant rows
// and condition rows and the tuning blocks the set-up reads; a master table loaded from the
// package and a working table in which a started rule's opponents are drawn.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kMode3Rules = 56,
  kMode3ParticipantRows = 64,
  kMode3ConditionRows = 16,
  kMode3BlockValues = 13,
  kMode3SourceRows = 24,
  kMode3RuleSourceBytes = 736,  // a rule record in its package form (a file format)
  kMode3SetIds = 60,
  kMode3Sets = 479
};

// Rule flags (+0).
enum {
  kRuleFormatMask = 0x1F,
  kRuleKnockout = 1,
  kRuleRoundRobin = 2,
  kRuleGroupsA = 4,
  kRuleGroupsB = 8,
  kRuleSeries = 16,
  kRuleSingles = 0x40,
  kRulePairs = 0x80,
  kRuleShuffle = 0x100,
  kRuleGuarded = 0x200
};

// Row flags (+12) of participant and condition rows.
enum {
  kRowClass = 1,
  kRowExclude = 2,       // with kRowClass: a participant exclusion row; a condition deny row
  kRowUnlocked = 4,
  kRowUnlockedSpecial = 8,
  kRowOwnSet = 0x10      // participant: keeps its set id; condition: names an allowed set
};

// Player flags (+8) a row gives its participant.
enum : uint32_t {
  kRowPairMember = 0x20000000u,
  kRowWithPartner = 0x40000000u,
  kRowSeriesMember = 0x80000000u
};

typedef struct Mode3Row {
  int16_t character;      // +0: or a class mask in a class row
  int16_t set_id;         // +2
  uint8_t variant;        // +4: 100 picks one at random
  uint8_t reserved_5[3];
  uint32_t player_flags;  // +8
  uint32_t row_flags;     // +12
} Mode3Row;

typedef struct Mode3Rule {
  uint16_t flags;                                  // +0
  int16_t sound_set;                               // +2: field 10
  int8_t participants;                             // +4: field 9
  int8_t group;                                    // +5: field 7, also added to the computer level
  int8_t placing;                                  // +6: field 8, the lowest result still placed
  uint8_t items[3];                                // +7: field 6
  uint8_t reserved_10[2];
  Mode3Row rows[kMode3ParticipantRows];            // +12
  Mode3Row conditions[kMode3ConditionRows];        // +1036
  int16_t blocks[3][kMode3BlockValues];            // +1292: fields 3, 4, 5
  uint8_t reserved_1370[2];
  uint32_t field_11;                               // +1372
} Mode3Rule;

typedef struct Mode3RuleTables {
  Mode3Rule master[kMode3Rules];
  Mode3Rule working[kMode3Rules];
} Mode3RuleTables;

extern Mode3RuleTables GameMode3Rules;

// Record n (0-55) of the working (copy 1) or master (copy 0) table; null for another n.
Mode3Rule* ProgRuleRecord(int32_t n, int32_t copy);
Mode3Rule* ProgWorkingRule(int32_t n);
Mode3Rule* ProgMasterRule(int32_t n);
// The working record of the current rule (BattleState +100).
Mode3Rule* ProgCurrentRule(void);
int32_t ProgGetRuleId(void);
void ProgSetRuleId(int32_t rule);

// The package records: every master record expanded from its source and copied to its
// working record; and the 12 x 5 set ids.
void ProgCopyRuleSource(Mode3Rule* out, const uint8_t* source);
void ProgLoadRules(const void* source);
void ProgLoadSetTable(const void* source);
// Set id n (0-59) of the set-id table; 0 outside.
int32_t ProgRuleSetId(int32_t n);

// Field f of a row: 0 character, 1 set id, 2 variant, 3 player flags, 4 row flags; 0 else.
int32_t ProgRowField(const Mode3Row* row, int32_t f);
// Value n of part `part` of a block: part 0 values 0-2, part 1 values 3-7, part 2 values
// 8-12; 0 outside.
int32_t ProgRuleBlockValue(const int16_t* block, int32_t part, int32_t n);
// A field of a working record (rule -1 the current one): -1 for a missing record or an
// unknown field, 0 for a row outside its range.
int32_t ProgGetRuleField(int32_t rule, int32_t field, int32_t a, int32_t n);
// The number of rules whose group (field 7) is g.
int32_t ProgCountRulesInGroup(int32_t g);
int32_t ProgHalfSlots(void);
int32_t ProgSpareByte(void);
int32_t ProgClearSpareByte(void);

SDK_EXTERN_C_END
