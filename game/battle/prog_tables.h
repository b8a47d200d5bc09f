// The threshold words that scripts set for the 2D interface, and the goal word.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kProgThresholds = 100  // the table's word 100 is the stage result's grade
};

extern int32_t ProgThresholds[kProgThresholds];

SDK_EXTERN_C_END
