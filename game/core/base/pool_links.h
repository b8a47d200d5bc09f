// The free-list pair of the fixed-size pools that shots and effects take records from: the
// pool's first word heads a chain of items linked through their own first words.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The first free item (its link word), which leaves the chain; null when the chain is empty.
uint32_t* PoolTake(uint32_t* head);
// Puts the item (its link word) back at the front of the chain.
void PoolGive(uint32_t* head, uint32_t* item);

SDK_EXTERN_C_END
