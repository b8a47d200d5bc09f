// The companion objects a main fighter brings (game/data/companions.csv, copied in at start-up).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kChrCompanionRows = 8, kChrCompanionsEach = 2 };
enum ChrCompanionRule { kCompanionAlways = 0, kCompanionTableBattle = 1 };

struct ChrCompanionRow {
  int32_t character;  // 0 ends the table
  int32_t count;
  int32_t ids[kChrCompanionsEach];
  uint32_t marks;  // status word A bits each companion gets
  int32_t rule;
};

// The rows, ended by a row of character 0.
extern ChrCompanionRow ChrCompanions[kChrCompanionRows + 1];

SDK_EXTERN_C_END
