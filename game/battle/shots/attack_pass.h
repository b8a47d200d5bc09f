// The battle frame's attack pass of shots: every ordered pair of fighters on different teams,
// companion objects defended against first; the attacker's touching shots merged into one hit
// for the hit resolver, and the combo counters kept; then every fighter's shots against the
// stage.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void BtlAttackPassAll(void);
void attack_pass(FighterObject* attacker, FighterObject* defender);

SDK_EXTERN_C_END
