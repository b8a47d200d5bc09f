/*
 * Keeps the local rankings, the best values and the loaded statistic tables in fixed global
 * arrays. GdRankInit writes the default rankings, while GdRankIndex only reports where a score
 * would land and inserts nothing. The install functions copy raw blocks into GdStats, whose signed
 * bytes GdStatValue turns into levels. Best values are raised one at a time by GdRecordBest or
 * replaced in bulk by GdInstallRewardTable.
 */
#include "gamedata/gd_records.h"

#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(RANKINGS_BY_CHARACTER) GdRankEntry GdRankByCharacter[kGdCharacters][kGdRankCharacterEntries];
GAME_PIN(RANKINGS_OVERALL) GdRankEntry GdRankOverall[kGdRankOverallEntries];
GAME_PIN(BEST_VALUES) int32_t GdBestValues[kGdBestValues];
GdStatTables GdStats;

namespace {

constexpr int32_t kRankCharacterType = 4;
constexpr int32_t kRankOverallType = 5;

void set_entry(GdRankEntry& entry, const GdRankDefault& value) {
  // Clears byte_4 and the reserved bytes too, so a default entry carries nothing over from the
  // entry it replaces.
  memset(&entry, 0, sizeof entry);
  entry.in_use = 1;
  memcpy(entry.name, value.name, sizeof entry.name);
  entry.character = value.character;
  entry.score = value.score;
}

// The place of `score` among `count` entries sorted from the highest score down.
int32_t rank_place(const GdRankEntry* entries, int32_t count, int32_t score) {
  // Walks up from the lowest entry and stops at the first that is not below `score`, so a tie
  // lands under the equal entry: 40 against 50, 40, 30 gives place 2.
  int32_t result = -1;
  for (int32_t i = count - 1; i >= 0 && entries[i].score < score; --i) result = i;
  return result;
}

// A list copied up to and including its first 0, at most the list's length.
void copy_value_list(int16_t* list, const int16_t* data) {
  // The copy stops at the first 0, so without this a shorter list would keep the tail of the one
  // loaded before.
  memset(list, 0, kGdValueListLength * sizeof *list);
  for (int i = 0; i < kGdValueListLength; ++i) {
    list[i] = data[i];
    if (data[i] == 0) return;
  }
}

}  // namespace

extern "C" {

int32_t GdRecordGet(int32_t i) { return i >= 0 && i < kGdBestValues ? GdBestValues[i] : 0; }

int32_t GdRecordBest(int32_t i, int32_t v) {
  if (i < 0 || i >= kGdBestValues || v < GdBestValues[i]) return 0;
  GdBestValues[i] = v;
  return 1;
}

int32_t GdRankIndex(int32_t type, int32_t key, int32_t score) {
  if (type != kRankCharacterType && type != kRankOverallType) return 0;
  // Tested before the key, so a score of -1 gives 1 even for a key outside the table.
  if (score == -1) return 1;
  if (type == kRankOverallType) return rank_place(GdRankOverall, kGdRankOverallEntries, score);
  if (key < 0 || key >= kGdCharacters) return -1;
  return rank_place(GdRankByCharacter[key], kGdRankCharacterEntries, score);
}

void GdRankInit(void) {
  for (auto& entries : GdRankByCharacter) {
    for (int i = 0; i < kGdRankCharacterEntries; ++i) set_entry(entries[i], kGdRankCharacter[i]);
  }
  for (int i = 0; i < kGdRankOverallEntries; ++i) set_entry(GdRankOverall[i], kGdRankOverall[i]);
  GdBestValues[0] = 0;
}

int32_t GdStatValue(int32_t row, int32_t column) {
  if (row < 0 || row >= kGdStatRows || column < 0 || column >= kGdStatColumns) {
    sdk_fatal_message("statistic %d, %d is outside the table", static_cast<int>(row), static_cast<int>(column));
  }
  const int32_t b = GdStats.names[row][column];
  if (b < -1) return 0;
  // -1 gives 0, 0 gives 16 and 14 gives 240; 15 would give 256 and is capped at 255.
  const int32_t level = b * 16 + 16;
  return level > 255 ? 255 : level;
}

void GdInstallTable(const void* data, int32_t kind) {
  switch (kind) {
    case 1: memcpy(GdStats.records, data, sizeof GdStats.records); return;
    case 2: memcpy(GdStats.words, data, sizeof GdStats.words); return;
    case 3: case 4: memcpy(GdStats.short_lists[kind - 3], data, sizeof GdStats.short_lists[0]); return;
    case 5: case 6: case 7: case 8:
      copy_value_list(GdStats.value_lists[kind - 5], static_cast<const int16_t*>(data));
      return;
    default: sdk_fatal_message("statistic table kind %d", static_cast<int>(kind));
  }
}

// Must follow the same kinds and sizes as the switch in GdInstallTable.
uint32_t GdInstallTableBytes(int32_t kind) {
  switch (kind) {
    case 1: return sizeof GdStats.records;
    case 2: return sizeof GdStats.words;
    case 3: case 4: return sizeof GdStats.short_lists[0];
    case 5: case 6: case 7: case 8: return sizeof GdStats.value_lists[0];
    default: return 0;
  }
}

void GdInstallNameTable(const void* data) { memcpy(GdStats.names, data, sizeof GdStats.names); }
void GdInstallNameTableShort(const void* data) { memcpy(GdStats.names_short, data, sizeof GdStats.names_short); }

void GdInstallRewardTable(const void* data) {
  // Starts at index 1, so best value 0 survives; 265 words then end exactly at the array's end.
  memcpy(&GdBestValues[1], data, kGdRecordWords * sizeof GdBestValues[0]);
}

}
