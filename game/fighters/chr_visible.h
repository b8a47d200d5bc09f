// Whether a fighter is shown: the drawing test its draw and its shadow share.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

int ChrIsVisible(const FighterObject* fighter);
// The display mode and the hidden states only (no round flags): 1 when +552 has no bit of mask.
int ChrIsShownFor(const FighterObject* fighter, uint32_t mask);

SDK_EXTERN_C_END
