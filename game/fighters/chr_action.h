// The two words of a fighter's current action record that other subsystems test: the flag
// word of its motion definition and its sub-state. The motion player keeps them per fighter
// slot; a slot outside 0-11 reads 0.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "fighters/chr_slots.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ChrActionWords {
  uint32_t motion_flags;
  int32_t sub_state;
};

extern ChrActionWords ChrActionTable[kObjectSlots];

uint32_t ChrMotionFlags(const FighterObject* fighter);
int32_t ChrActionSubState(const FighterObject* fighter);

SDK_EXTERN_C_END
