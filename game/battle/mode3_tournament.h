// The mode-3 contest: up to 64 tournament entries drawn from a started rule, the pairs and
// results of its battles, the ranking of a round robin, and the words the rules share with
// it (the set-id table with the saved player, the allowed sets and the restriction byte).
#pragma once

#include <stdint.h>

#include "battle/mode3_rules.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
struct PlayerEntry;

enum { kMode3Entries = 64, kMode3Pairs = 32, kMode3Ranks = 32, kMode3Groups = 32 };

typedef struct Mode3Entry {
  int32_t index;          // +0
  Mode3Row row;           // +4
  int32_t computer;       // +20: 1 computer-controlled or empty, 0 a human's
  float factor;           // +24: 1.0 from the start
  int8_t word_28;         // +28
  int8_t wins;            // +29: -1 not yet counted
  uint8_t spent;          // +30: eliminated or used
  int8_t place;           // +31: after a round robin, -1 none
} Mode3Entry;

typedef struct Mode3Rank {
  int16_t entry;          // -1 empty
  int16_t wins;
  uint8_t place;
  uint8_t reserved_5;
} Mode3Rank;

typedef struct Mode3Tournament {
  Mode3Entry entries[kMode3Entries];      // 0x08C46010
  int16_t count;                          // 0x08C46810
  uint8_t reserved_802[2];
  int16_t pairs[kMode3Pairs][2];          // 0x08C46814: entry indices, -1 an empty side
  uint8_t results[kMode3Pairs];           // 0x08C46894: winning side, 255 none
  int16_t cursor;                         // 0x08C468B4: the next pair
  uint8_t reserved_8a6[2];
  int32_t round;                          // 0x08C468B8: the knockout round
  Mode3Rank ranking[kMode3Ranks];         // 0x08C468BC
  int16_t set_ids[kMode3SetIds];          // 0x08C4697C
  int16_t saved_character;                // 0x08C469F4
  int16_t saved_partner;                  // 0x08C469F6
  uint32_t saved_flags;                   // 0x08C469F8
  uint8_t allowed_sets[kMode3Sets];       // 0x08C469FC
  uint8_t restricted;                     // 0x08C46BDB: 1 the current rule restricts sets
  uint8_t spare;                          // 0x08C46BDC
  uint8_t reserved_bcd[3];
} Mode3Tournament;

extern Mode3Tournament GameMode3;

// Starts a rule (rule < 0 keeps the current one): its roster drawn, its entries made and
// paired by its format. 0 for a format outside the five or more participants than entries.
int32_t ProgStartRule(int32_t rule);
// Sets up the next battle of the contest into the four player entries. 0 when no battle can
// be made.
int32_t ProgSetupBattle(int32_t* stage_record);

// The entry table and the pairs.
Mode3Entry* ProgGetEntry(int32_t n);
int32_t ProgEntryCount(void);
void ProgSetEntryCount(int32_t n);
int32_t ProgEntryRead(const Mode3Entry* entry, int32_t field, int32_t sub);
int32_t ProgEntryField(int32_t field, int32_t sub, int32_t n);
int32_t ProgPlayerEntryField(int32_t field, int32_t sub, int32_t player);
// Bracket slots: the kind (0 unused, 1 used, 2 a group's third member) of slot n for
// `count` participants; -1 for a count without a bracket.
int32_t ProgBracketSize(int32_t n);
int32_t ProgSlotKind(int32_t count, int32_t n);
// The smallest power of two, at least 2, that is not below `count` (a negative count stands for
// the entry count).
int32_t ProgBracketPow2(int32_t count);
// The slots of the current rule's participant count: 1 when slot n (0-63) is used, 1 when it
// is a group's third member; 0 for another slot, any other n, or no current rule.
int32_t ProgRuleTestBit(int32_t n);
int32_t ProgRuleRowIs2(int32_t n);
// The used slot that is the n-th (from 0) of the used slots, -1 when there are not so many;
// the number of used slots among 0..n minus 1 (-1 for n outside 0-63).
int32_t ProgRuleNthRow(int32_t n);
int32_t ProgRuleRowRank(int32_t n);
int32_t ProgSetPair(int32_t n, int32_t side, int32_t entry);
int32_t ProgGetPair(int32_t n, int32_t side);
int32_t ProgSetResult(int32_t n, int32_t side);
int32_t ProgGetResult(int32_t n);
// The knockout round and the next-pair cursor, as signed 16-bit values.
int32_t ProgGetBracketStage(void);
int32_t ProgGetBracketPos(void);
int32_t ProgKnockoutTarget(int32_t count);
void ProgShuffleEntries(void);
void ProgKnockoutPairs(void);
int32_t ProgNextPair(void);
void ProgRemoveLoser(int32_t side);
void ProgNextKnockoutRound(void);
void ProgRoundRobin(int32_t n);
int32_t ProgRankField(int32_t n, int32_t kind);
void ProgRankEntries(void);

// The entry player `player` (0-3) represents; null when none.
Mode3Entry* ProgEntryOfPlayer(int32_t player);

// Results and the judge.
void ProgRecordResult(int32_t w);
int32_t ProgJudgeRule(void);
int32_t ProgRuleFinished(void);
// A coin decides a match between computers; the winning side (0 or 1) is recorded and answered.
int32_t ProgAutoResult(int32_t a, int32_t b);
int32_t ProgAutoResultSides(void);
int32_t ProgAutoResultBlank(void);

// Win and spent counters of a player's entry (game mode 3 only): how 1 adds, 0 sets, -1 reads.
int32_t ProgEntryWins(struct PlayerEntry* player, int32_t value, int32_t how);
void ProgSetSpent(struct PlayerEntry* player, int32_t v);
void ProgInitWinCounts(void);
void ProgCountHumanBattles(void);
void ProgSavePlayer(void);
int32_t ProgSavedPlayer(int32_t flag, int32_t kind);
int32_t ProgQuerySaved(int32_t flag, int32_t kind);
int32_t ProgResetOverride(void);
int32_t ProgOverride(void);

// The outcome override word (-1 after every judge).
extern int32_t Mode3OutcomeOverride;

// In game mode 3, 1 when the entries players 0 and 1 represent are both computer-controlled.
int32_t ProgMode3Query(int32_t variant);
// Test writer: player `side` (0-1) represents entry `side`, computer-controlled or not.
void ProgSetEntryComputer(int32_t side, int32_t computer);

SDK_EXTERN_C_END
