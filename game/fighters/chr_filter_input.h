// The input filter: a fighter's input word bent by its timed states (sealed buttons, reversed
// directions).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// The word unchanged for a null fighter.
uint32_t ChrFilterInput(const FighterObject* fighter, uint32_t word);

SDK_EXTERN_C_END
