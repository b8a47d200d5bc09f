#include "battle/prog_tables.h"

#include "core/base/pin.h"
#include "sdk/string.h"

ProgTables GameProgTables;
GAME_PIN(PROGRESS_THRESHOLDS) int32_t ProgThresholds[kProgThresholds];

extern "C" {

void ProgInstallTableA(const void* table) {
  memcpy(GameProgTables.set_ids, table, sizeof GameProgTables.set_ids);
}

void ProgInstallTableB(const void* table) {
  memcpy(GameProgTables.rule_sources, table, sizeof GameProgTables.rule_sources);
}

int32_t ProgRuleSetId(int32_t n) { return n >= 0 && n < kProgSetIds ? GameProgTables.set_ids[n] : 0; }

}  // extern "C"
