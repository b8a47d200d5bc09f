// The end of a combo: once a frame the attacker's combo is checked against its victim, and it
// ends (scoring its hits) when the victim no longer keeps it going.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

void ChrComboCheck(FighterObject* fighter);
// Clears the attacker's combo state (and its partner's counts); the victim's, when given.
void ChrEndCombo(FighterObject* attacker, FighterObject* victim);

SDK_EXTERN_C_END
