// The grade of a goal battle from the record of the goal table: the round's time and the
// fighter's life against the record's limits.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// In sub-mode 1: 0-3, the first of grades 0-2 whose two limits the round met (a time limit
// not below the round's ticks, a life limit not above the life left in percent; a negative
// limit always met); 3 when none. Grade 0 counts as 1 while the options' grade floor is 1.
// Other sub-modes 3.
int32_t ProgGoalGrade(const FighterObject* fighter, int32_t table_index);

SDK_EXTERN_C_END
