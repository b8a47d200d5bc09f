// The human side of game mode 6's records: the team of player 0's fighter.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when the fighter is on the team of player 0's fighter.
int32_t BtlOnRecordSide(const FighterObject* fighter);

SDK_EXTERN_C_END
