// The battles of a run: the next one of the random or ladder rows, or of the opponent list.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The battle of run row (counter mod 10) against entry 0, by the row's battle kind.
void GdFillListBattle(int32_t mode);
// The battle of the opponent list at the counter: sub-mode 4 a row of three as a team,
// sub-mode 3 one opponent with its partner. With `advance`, sub-mode 4 lowers the list's
// remaining count by the row.
void GdFillTrioBattle(int32_t advance);

SDK_EXTERN_C_END
