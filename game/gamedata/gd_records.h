// Local records: best values, the per-character and overall rankings, and the statistic
// tables that script commands load from data.
#pragma once

#include <stdint.h>

#include "gamedata/gd_data.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kGdBestValues = 266,
  kGdRecordWords = 265,  // the records block's words, best values 1-265
  kGdStatRows = 12,
  kGdStatColumns = 11,
  kGdStatShortRows = 5,
  kGdValueLists = 4,
  kGdValueListLength = 82,
  kGdShortLists = 2,
  kGdShortListLength = 10,
  kGdWordListLength = 10,
  kGdStatRecords = 6,
  kGdStatRecordBytes = 112
};

// A ranking entry (16 bytes); the per-character entries leave `character` 0.
struct GdRankEntry {
  uint8_t in_use;
  char name[3];
  uint8_t byte_4;
  uint8_t reserved_5[3];
  int32_t character;
  int32_t score;
};
static_assert(sizeof(GdRankEntry) == 16);

extern GdRankEntry GdRankByCharacter[kGdCharacters][kGdRankCharacterEntries];
extern GdRankEntry GdRankOverall[kGdRankOverallEntries];
extern int32_t GdBestValues[kGdBestValues];

int32_t GdRecordGet(int32_t i);
// Stores v and returns 1 when v is at least best value i; else keeps it and returns 0.
int32_t GdRecordBest(int32_t i, int32_t v);
// The place 0.. that `score` would take: type 5 the overall ranking, type 4 the character
// `key`'s; -1 when it would not enter (and for a key outside 0-91), 1 for a score of -1,
// 0 for other types.
int32_t GdRankIndex(int32_t type, int32_t key, int32_t score);
// The default rankings and best value 0.
void GdRankInit(void);
// The level of a byte of the 12 x 11 table: 0 below -1, else byte x 16 + 16 up to 255;
// another row or column stops the program.
int32_t GdStatValue(int32_t row, int32_t column);
// Copies a statistic table from a data block by kind (1-8); another kind stops the program.
void GdInstallTable(const void* data, int32_t kind);
// The most bytes that GdInstallTable reads for `kind`; 0 for another kind.
uint32_t GdInstallTableBytes(int32_t kind);
// The 12 x 11 table, and its five-row form, from a data block.
void GdInstallNameTable(const void* data);
void GdInstallNameTableShort(const void* data);
// Best values 1-265 from the records block.
void GdInstallRewardTable(const void* data);

// The loaded statistic tables.
struct GdStatTables {
  int8_t names[kGdStatRows][kGdStatColumns];
  int8_t names_short[kGdStatShortRows][kGdStatColumns];
  int16_t value_lists[kGdValueLists][kGdValueListLength];
  int16_t short_lists[kGdShortLists][kGdShortListLength];
  int32_t words[kGdWordListLength];
  uint8_t records[kGdStatRecords][kGdStatRecordBytes];
};
extern GdStatTables GdStats;

SDK_EXTERN_C_END
