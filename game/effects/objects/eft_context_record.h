// Records laid one word before their task's work area, over the task header's context word,
// which the tasks of these kinds use for nothing else: the streak's and the strands'.
#pragma once

#include <stdint.h>

#include "core/base/task.h"

static_assert(__builtin_offsetof(TaskHeader, context) + 4 == sizeof(TaskHeader), "the record starts on the context word");

// The record over the context word of the task whose work area is `work`.
template <typename Record>
Record* EftContextRecord(void* work) {
  return reinterpret_cast<Record*>(static_cast<uint8_t*>(work) - sizeof(uint32_t));
}

// The work area of the task whose context word `record` begins on.
inline void* EftContextWork(void* record) { return static_cast<uint8_t*>(record) + sizeof(uint32_t); }
