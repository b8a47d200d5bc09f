// The finisher's life steal: a quarter of a fighter's remaining life taken by the fighter that
// darkened the screen, as a combo hit of its own.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The receiver is the first fighter of the running two-fighter event, else the fighter's
// opponent; when it started the darkening, a quarter of the remaining life (toward zero)
// goes to the pending damage and counts as its combo hit: 1. 0 when nothing was taken, and
// when taking it would defeat the fighter (the amount is given back then).
int32_t BtlLifeSteal(FighterObject* fighter);

SDK_EXTERN_C_END
