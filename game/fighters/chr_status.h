// A fighter's timed states and boost mode as the HUD and the battle rules ask about them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kChrAllTimedStates = -1, kChrBoostSlotKind = 18 };

// The first status slot of that kind, or null (also for a null fighter).
FighterStatusSlot* ChrStatusFind(FighterObject* fighter, int32_t kind);
// The OR over the used slots of flag word A (B) and the mask; 0 for a null fighter.
uint32_t ChrStatusFlagsA(const FighterObject* fighter, uint32_t mask);
uint32_t ChrStatusFlagsB(const FighterObject* fighter, uint32_t mask);
// 1 when the flag word of timed state `entry` (0-4; -1 all five) has a bit of `mask`. Companion
// objects, set-up partners (+528 bits 0x60) and entries outside 0-4 answer 0.
int32_t ChrTestTimedState(const FighterObject* fighter, uint32_t mask, int32_t entry);
// 1 while the fighter (its owner for a companion) is in boost mode, or while the event block's
// override word holds every fighter in it.
int32_t ChrInBoostMode(const FighterObject* fighter);
// 1 when the fighter (its owner for a companion) holds a boost status slot.
int32_t ChrHasBoostSlot(const FighterObject* fighter);

SDK_EXTERN_C_END
