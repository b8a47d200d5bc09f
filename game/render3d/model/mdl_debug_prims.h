// The debug primitive queue: vectors (kinds 4 and 5), point pairs (kinds 7, a line, and 8) and
// five raw words (kind 11, the script's entry). Its entry allocator has no pool behind it, so
// it never gives an entry and every call queues nothing and answers 0.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// Null: the queue holds no entries.
void* DbgPrimAlloc(int32_t kind);
int32_t DbgPrimVector(int32_t kind, const SdkVec3* vector, uint32_t a, uint32_t b);
int32_t DbgPrimPair(int32_t kind, const SdkVec3* from, const SdkVec3* to, uint32_t a, uint32_t b);
int32_t DbgPrimWords(const uint32_t* words);

SDK_EXTERN_C_END
