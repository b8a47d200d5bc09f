// The battle's goal lists as far as the 2D widgets read them: the count word of the first
// condition of goal list 0, which the battle rules advance.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct GoalListState {
  int32_t first_count;  // goal list 0, its first condition's count
};

extern GoalListState GameGoals;

int32_t GoalGetFirstCount(void);
void GoalSetFirstCount(int32_t count);

SDK_EXTERN_C_END
