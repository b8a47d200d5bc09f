// Whether a fighter is shown: the drawing test its draw and its shadow share.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

int ChrIsVisible(const FighterObject* fighter);

SDK_EXTERN_C_END
