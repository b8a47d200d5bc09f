// A fighter's tag partner and the character class bits the camera and the pair rules compare.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The tag partner (+11368); null for null and in a four-player battle.
FighterObject* ChrGetPartner(const FighterObject* fighter);
// The class bits of the fighter's character: 1 for the fixed ids, else by character info
// word 4 (16, 32, 2, 4 or 0); 0 for null.
int32_t ChrCharClass(const FighterObject* fighter);
// ChrCharClass, with the partner's shifted left by 8 when there is one.
int32_t ChrGetPairClass(const FighterObject* fighter);

SDK_EXTERN_C_END
