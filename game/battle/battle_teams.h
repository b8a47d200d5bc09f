// The entries' fixes before a battle: teams by the side flags, costumes that would look alike,
// the battle flag 0x80, and whether a player's character has a package.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Entries 0 and 1 take teams 0 and 1 by the side flags, 2 and 3 their leaders' teams; not in
// game mode 2 sub-mode 1.
void BtlAssignTeams(void);
// Of two opposing entries with one character and one costume, the second's costume 0 becomes
// 1 and 1 or 2 becomes 0; not with four players or in game mode 2.
void BtlResolveCostumeClash(void);
// Battle flag 0x80, except in game mode 5 and in mode 3 with battle flag 0x20000000.
void BtlSetFlag80(void);
// 1 when entry p's character has a package, else 0 (also for p outside 0-3).
int32_t BtlPlayerHasPackage(int32_t p);

SDK_EXTERN_C_END
