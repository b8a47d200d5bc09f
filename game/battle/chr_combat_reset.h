// The combat state of a fighter cleared: its stops, hit-stop, combo counts taken, movement
// words and reaction word; for companion objects by the two script operations.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

void ChrResetCombatState(FighterObject* fighter);
// ChrResetCombatState for a companion object (+528 bit 0x8) only.
void ChrResetIfCompanion(FighterObject* fighter);

SDK_EXTERN_C_END
