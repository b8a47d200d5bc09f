// Whether the partner-switch option holds for a fighter's battle.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The option word, but off in game mode 2 sub-mode 2 for the table records 0 and 22.
int32_t ChrPartnerSwitchOn(const FighterObject* fighter);

SDK_EXTERN_C_END
