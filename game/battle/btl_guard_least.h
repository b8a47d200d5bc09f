// Until hits land: whether a hit set would be guarded, and the dash reach that equipped
// attachments give.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/hit_volume_set.h"

SDK_EXTERN_C_BEGIN

// No guard rules yet: 0.
int32_t BtlIsGuarded(const FighterObject* fighter, const HitVolumeSet* set);
// Nothing equipped: 0.
float AttachDashEstimate(const FighterObject* fighter);

SDK_EXTERN_C_END
