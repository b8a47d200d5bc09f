// The melee pass: a fighter's own hit volume set against the others' hurt volumes, with the
// eligibility test shared with shots and the combo counters kept after each contact.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when set S of A may touch D: mode 0 melee and shot contacts, mode 1 clashes.
int32_t BtlCanSetHit(int32_t mode, const FighterObject* attacker, const HitVolumeSet* attack,
                     const FighterObject* defender);
// A's set against every companion object of the four team lists, then every other member.
void BtlMeleePass(FighterObject* attacker);
// One attacker/defender pair: the contacts merged into a point and direction, the resolution
// and the combo counters.
void BtlMeleeContact(FighterObject* attacker, FighterObject* defender);
// The set's saved volume positions (+4604) into the capsules' first ends (+4092 + 44 i).
void ChrSaveVolumePositions(FighterObject* fighter);

SDK_EXTERN_C_END
