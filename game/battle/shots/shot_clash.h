// The attacker's shots against the defender's shots: a barrier against a shot, or two
// ordinary shots, settled by their sets' clash winner before any shot touches a body.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Every armed live shot of the attacker against every armed live shot of the defender that it
// may clash with; nothing under the rules that stop every contact.
int32_t ShotClashPass(FighterObject* attacker, ShotListNode* attacker_list, FighterObject* defender,
                      ShotListNode* defender_list);

SDK_EXTERN_C_END
