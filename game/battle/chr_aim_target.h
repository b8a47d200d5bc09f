// The fighter a fighter aims at: its current opponent.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

FighterObject* ChrGetAimTarget(const FighterObject* fighter);

SDK_EXTERN_C_END
