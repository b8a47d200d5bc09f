/*
 * Holds the level and reach tables, fills them from the game's data and reads them with bounds
 * checks, answering 0 outside.
 */
#include "fighters/cpu/cpu_level_tables.h"

#include "core/base/pin.h"
#include "gamedata/gd_data.h"
#include "sdk/string.h"

GAME_PIN(CPU_LEVEL_TABLES) uint8_t CpuLevelTables[kCpuLevelTableCount][16];
GAME_PIN(CPU_REACH_TABLE) CpuReachEntry CpuReachTable[92];

extern "C" {

void CpuLevelTablesInit(void) {
  // The copies take their sizes from the destination, so these checks keep them from reading past
  // a smaller source.
  static_assert(sizeof CpuLevelTables == sizeof kGdCpuLevels);
  static_assert(sizeof CpuReachTable == sizeof kGdCpuReach);
  memcpy(CpuLevelTables, kGdCpuLevels, sizeof CpuLevelTables);
  memcpy(CpuReachTable, kGdCpuReach, sizeof CpuReachTable);
}

int32_t CpuLevelByte(int32_t table, int32_t row) {
  if (table < 0 || table >= kCpuLevelTableCount || row < 0 || row >= 16) return 0;
  return CpuLevelTables[table][row];
}

float CpuCharReach(int32_t character) {
  return character >= 0 && character < 92 ? CpuReachTable[character].reach : 0.0f;
}

}  // extern "C"
