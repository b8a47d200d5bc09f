// The vitals record of wireless play: what the console that owns a fighter's life sends after
// each change, and what the other consoles take instead of changing it themselves.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

typedef struct BtlVitalsRecord {
  int32_t damage;
  int32_t combo_damage;
  float gauge;
  int32_t guard_meter;
  int32_t guard_breaks;
  uint32_t reaction_word;  // +548
  uint32_t frame_flags;    // +540
  uint8_t boosting;        // 1 with +680 = 1
  uint8_t zero[3];
  int32_t boost_start;
  int32_t boost_timer;
  float power_factor;
  float time_step;
} BtlVitalsRecord;
static_assert(sizeof(BtlVitalsRecord) == 48);

void ChrBuildVitalsRecord(const FighterObject* fighter, BtlVitalsRecord* out);
// Sends the fighter's vitals in wireless play with several consoles.
void ChrSendVitals(const FighterObject* fighter);
// Applies a received record: 0 when dropped (a non-finite float), else 1. Damage, gauge and
// the guard values are clamped to their ranges.
int32_t ChrNetTakeVitals(FighterObject* fighter, const BtlVitalsRecord* record);
// Takes the fighter's player's pending vitals message, when one waits, and applies it.
int32_t ChrNetReceiveVitals(FighterObject* fighter);

SDK_EXTERN_C_END
