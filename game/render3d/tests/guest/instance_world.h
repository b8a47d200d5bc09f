// The world that the model-instance programs run in: a fresh main heap over a fixed arena
// with counted model and image slots, the system heap, maths tables, matrix stacks, view
// pointers, file bank, texture slots and resource cache, and a pack of model files opened.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Everything afresh with a main heap of `heap_bytes`; with a pack, it is banked and opened
// (its open's index, else 0; -3 when the bank refused it). With `keep_tables` the system heap
// and the maths tables in it stay as the last set-up made them (no model call changes them)
// and the random seed goes back to the start-up's: a fresh world for a fraction of the time
// that building the tables in software doubles takes.
int32_t instance_setup(const void* pack, uint32_t size, uint32_t heap_bytes, int32_t keep_tables);
// The pack banked and opened in the world set up: its open's index; -3 when the bank refused it.
int32_t instance_open(const void* pack, uint32_t size);

SDK_EXTERN_C_END
