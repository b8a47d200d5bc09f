// The world that the model-instance programs run in: a fresh main heap over a fixed arena
// with counted model and image slots, the system heap, maths tables, matrix stacks, view
// pointers, file bank, texture slots and resource cache, and a pack of model files opened.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Everything afresh with a main heap of `heap_bytes`; with a pack, it is banked and opened
// (its open's index, else 0; -3 when the bank refused it).
int32_t instance_setup(const void* pack, uint32_t size, uint32_t heap_bytes);

SDK_EXTERN_C_END
