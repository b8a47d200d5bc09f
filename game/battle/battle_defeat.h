// Whether a fighter is out of the battle.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when knocked out (+528 bit 0x1000), or when damage and pending damage reach the maximum
// life and the fighter cannot-be-defeated bit (+568 bit 0x1) is clear; else 0.
int BtlIsDefeated(const FighterObject* fighter);

SDK_EXTERN_C_END
