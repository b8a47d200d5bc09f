// The world the battle harness's fighters stand in: a pack of models and a stage room held in
// memory as the file bank's, and the fighters' body models made from it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// After the heaps and the maths tables: the graphics allocators, the file bank over `bank`
// (`bank_bytes`), the pack opened from it and the resource cache. 1, or 0 when it did not open.
int32_t HarnessOpenPack(const void* pack, uint32_t size, void* bank, uint32_t bank_bytes);
// Fighter n's body model is the pack's "first" or "second" (each its own: instances of one
// model share its bones), posed at the origin. 1, or 0 when one could not be made.
int32_t HarnessGiveModel(struct FighterObject* fighter, int32_t n);

SDK_EXTERN_C_END
