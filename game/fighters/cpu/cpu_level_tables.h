// The computer players' tables at their fixed addresses: nine level tables of 16 bytes
// indexed by level / 16 and the characters' reach entries.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum CpuLevelTable {
  kCpuCandidateRollTable = 0,
  kCpuAttackTable = 1,
  kCpuThreatenedTable = 2,
  kCpuCounterTable0x800000 = 3,
  kCpuCounterTable0x1000000 = 4,
  kCpuCounterTable0x2000000 = 5,
  kCpuEscapeTable = 6,
  kCpuMashTable = 7,
  kCpuCandidateRollMode5Table = 8,
  kCpuLevelTableCount = 9
};

struct CpuReachEntry {
  float reach;  // hundredths of a unit
  uint32_t word;
};

extern uint8_t CpuLevelTables[kCpuLevelTableCount][16];
extern CpuReachEntry CpuReachTable[92];

// Fills both from the game's data (the tables' start-up).
void CpuLevelTablesInit(void);
// Byte `row` (0-15) of a level table; 0 outside the tables.
int32_t CpuLevelByte(int32_t table, int32_t row);
// The character's reach (hundredths); 0 for ids outside 0-91.
float CpuCharReach(int32_t character);

SDK_EXTERN_C_END
