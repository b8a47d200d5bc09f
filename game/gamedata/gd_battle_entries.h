// What every kind of battle set-up writes into the player entries and the battle state:
// an entry's fighter and loadout, its side and control, the presence mask and the stage
// drawn for a battle of the run lists.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/player_entry.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kGdTeamBattle = 0x80000000u,  // entry flags and BattleState +0: a team battle
  kGdWithPartner = 0x40000000u,
  kGdSecondSlot = 0x20000000u,
  kGdPresenceBits = 0xFu
};

enum { kGdControlPlayer = 0, kGdControlCpu = 1 };

PlayerEntry* GdEntry(int32_t i);
// The entry's character, form and loadout id; its flags are the loadout's flag word OR
// `side_bits`.
void GdSetFighter(int32_t i, int32_t character, int32_t form, int32_t loadout, uint32_t side_bits);
// The sides of entries 0-3.
void GdSetSides(int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void GdSetControl(int32_t i, int32_t control);
// Replaces the low four bits of BattleState +4 (entries 0-3 taking part).
void GdSetPresence(uint32_t mask);
void GdSetTeamBattle(int32_t on);
// A one-on-one's presence: entry 0 or, with the second-slot flag, entry 2; entry 1 or 3.
uint32_t GdPairPresence(void);
// The stage of a battle of the run lists: 55 with character 79, 51-54 in a team battle or
// with character 77, else 1-29 but never 17.
int32_t GdDrawStage(void);

SDK_EXTERN_C_END
