// The per-slot tests every attachment effect shares: the chance draw, the use count and the
// scale a material's terms give its level.
#pragma once

#include <stdint.h>

#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_tables.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Draws game_rand_range(0, 100) once: under the chance and within the use limit (or limit 255,
// or a spent slot).
int32_t AttachCanFire(const AttachMaterial* material, const AttachSlot* slot);
// Counts a use (at most 250) unless the slot is spent; a material with limit 254 counts only
// when it stays active.
int32_t AttachCountUse(AttachSlot* slot);
float AttachMinScaled(float a, float b, float c, float d);
// The sum of the terms the flags select for player 0-3, or 1 without any.
float AttachCondScale(int32_t player, uint32_t flags);
int32_t AttachIsStatusMaterial(const AttachMaterial* material);

SDK_EXTERN_C_END
