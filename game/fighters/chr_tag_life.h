// A tag member coming in takes over its partner's equipment, life left and gauge.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// For a tag member (+24 0x40000000) with a partner: the partner's equipment block copied over
// its own player's, both players' suspend marks cleared, damage from the partner's life fraction
// (not below the damage floor) and the partner's gauge. 1 when shared, 0 otherwise.
int32_t ChrShareTagLife(FighterObject* fighter);

SDK_EXTERN_C_END
