// Unlock rules: whether an unlock may be granted now, and the query that finds (and with
// `apply` grants) the first unlocks that have become due.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Kinds 0-5, 8 and 9: 1 when unlock `id` may be granted (0 otherwise); kind 6 the smallest
// of the ten record words, kind 7 the largest of the five; other kinds 0.
int32_t GdRewardCheck(int32_t kind, int32_t id);
// Kind 4: system flag a; 0 when set, else (set when b is not 0) 1. Kind 5: the first id of
// the first range with a due unlock, or the single id due, -1 when none; with a not 0 the
// due unlocks are granted. Other kinds 0.
int32_t GdRewardQuery(int32_t kind, int32_t a, int32_t b);

SDK_EXTERN_C_END
