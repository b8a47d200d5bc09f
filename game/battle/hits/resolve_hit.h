// Hit resolution: one contact of an attacking hit volume set with a defending fighter turned
// into a catch, an escape, a guard or a hit, with its damage, gauge, records and effects.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ShotObject;

// 1 when the contact was resolved (hit, guard or catch), 0 when it was refused (a grab that
// missed, an escape, a guard-only grab, a four-player lock). `shot` is the shot's hit record,
// null for melee.
int32_t resolve_hit(FighterObject* attacker, HitVolumeSet* attack, FighterObject* defender, const SdkVec3* point,
                    const SdkVec3* direction, const ShotObject* shot);

SDK_EXTERN_C_END
