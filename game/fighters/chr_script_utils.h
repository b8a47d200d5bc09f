// Two small utilities of the fighters' model commands: a list of up to twelve values and a
// matrix row.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A non-zero value joins the list at record +40 (the first also at +88) while it holds fewer
// than 12 (count at +36); the count.
int32_t ValueListPush(uint8_t* record, int32_t value);
// Row n (0-3) of a 4x4 float matrix, null for any other n.
float* MathMatRow(float* matrix, int32_t n);

SDK_EXTERN_C_END
