/* The battle set-up's mode tables (fixed battle lists of 60-byte records, loaded from data by
   a script command) and the run lists of a run of battles, at their fixed guest addresses.
   Scripts and the set-up address them by offset, so every offset here is fixed. */
#ifndef SHARED_MODE_TABLES_H
#define SHARED_MODE_TABLES_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kModeRecords0 = 52,
  kModeRecords1 = 23,
  kRunRows = 41,
  kRunRowIds = 3,
  kRunOpponents = 92,
  kRunLastPicks = 3
};

/* A battle of a mode table: the stage, the CPU level, the four entries' character, form and
   loadout id (entries 0 and 2, then 1 and 3) with the flags of each side. */
typedef struct ModeRecord {
  int16_t stage;           /* field 0, +0 */
  int16_t field_1;         /* +2 */
  int16_t cpu_level;       /* field 2, +4 */
  int16_t field_3;         /* +6 */
  int16_t side_a[6];       /* fields 4-9, +8: entry 0 then entry 2 (character, form, loadout) */
  int32_t flags_a;         /* field 10, +20 */
  int16_t side_b[6];       /* fields 11-16, +24: entry 1 then entry 3 */
  int32_t flags_b;         /* field 17, +36 */
  int16_t field_31;        /* +40: the sound pack set (kind 1) */
  int16_t field_32;        /* +42 */
  int16_t fields_18[6];    /* fields 18-23, +44 */
  int8_t fields_24[3];     /* fields 24-26, +56; 25 is read by the progress code */
  uint8_t reserved_59;     /* +59 */
} ModeRecord;

/* The lists of a run of battles. */
typedef struct RunLists {
  int32_t rows[kRunRows][kRunRowIds];  /* 0x08A44338: three character ids a row */
  int32_t stages[kRunRows];            /* 0x08A44524 */
  uint32_t kinds[kRunRows];            /* 0x08A445C8: 0x80000000 team, 0x20000000 second slot,
                                          0x40000000 with partner, 0 one-on-one */
  int32_t opponents[kRunOpponents];    /* 0x08A4466C */
  int32_t last_picks[kRunLastPicks];   /* 0x08A447DC: the last three random picks */
  int32_t remaining;                   /* 0x08A447E8: the opponent list's remaining count */
} RunLists;

SHARED_STATIC_ASSERT(sizeof(ModeRecord) == 60, "ModeRecord is 60 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, flags_a) == 20, "field 10");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, side_b) == 24, "field 11");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, flags_b) == 36, "field 17");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, field_31) == 40, "field 31");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, fields_18) == 44, "field 18");
SHARED_STATIC_ASSERT(__builtin_offsetof(ModeRecord, fields_24) == 56, "field 24");
SHARED_STATIC_ASSERT(sizeof(RunLists) == 1204, "the run lists are 1204 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(RunLists, stages) == 0x1EC, "stages at 0x08A44524");
SHARED_STATIC_ASSERT(__builtin_offsetof(RunLists, kinds) == 0x290, "kinds at 0x08A445C8");
SHARED_STATIC_ASSERT(__builtin_offsetof(RunLists, opponents) == 0x334, "opponents at 0x08A4466C");
SHARED_STATIC_ASSERT(__builtin_offsetof(RunLists, last_picks) == 0x4A4, "last picks at 0x08A447DC");
SHARED_STATIC_ASSERT(__builtin_offsetof(RunLists, remaining) == 0x4B0, "remaining at 0x08A447E8");

#endif
