// The end of a battle as the code 0-15 on which the flow script branches, with the marks,
// side states and progress each outcome leaves behind.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kOutcomeWonMark = 0x200, kOutcomeLostMark = 0x100 };  // BattleFlags

int32_t BtlOutcomeCode(void);
// A command slot of the round commands that does nothing.
int32_t BtlReservedSeven(int32_t a, int32_t b, int32_t c);

SDK_EXTERN_C_END
