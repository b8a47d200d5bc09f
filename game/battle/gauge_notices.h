// The per-player gauge notices: the threshold the gauge last passed and the notice byte that
// re-arms the notice once the gauge has moved away from it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct GaugeNotices {
  uint8_t armed[4];
  float threshold[4];
};
static_assert(sizeof(GaugeNotices) == 20);

extern GaugeNotices GameGaugeNotices;

// The characters whose own rule shows the gauge: 10 (any player with +564 0x200), 11, 73 and
// 81 (+560 0x20000000), 23 and 25 (+1272).
int32_t ChrGaugeRuleHolds(const FighterObject* fighter);
// The player's byte and threshold 0; nothing outside players 0-3.
void GaugeNoticeClear(int32_t player);
// After a gauge step from `before` to the fighter's gauge: the level notice (sound and
// effect) when the gauge reached 1.5 or 3.0 and notices are enabled.
void GaugeNoticeCheck(FighterObject* fighter, float before);

SDK_EXTERN_C_END
