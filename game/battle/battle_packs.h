// The battle's pack loads: queued into the file data bank, or read at once and waited for.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Queues the pack of (category, id, variant); category 34 with id 0 queues every player's
// character pack. Categories without a bank do nothing.
void BtlPreloadPack(int32_t category, int32_t id, int32_t variant, int32_t adjust);
// Reads the pack and waits for the read in 20 ms sleeps; the read's pack index. Category 34
// with id 0 answers 0 at once; a category without a bank reads nothing and finishes tag 0.
int32_t BtlLoadPackWait(int32_t category, int32_t id, int32_t variant, int32_t adjust);

SDK_EXTERN_C_END
