// Where the computer player's answers reach the behaviour script: registers 19 and 21 of
// the script thread that asked (none when the thread is null).
#pragma once

#include <stdint.h>
#include "sdk/string.h"

#include "script/seq_records.h"

static inline void CpuStoreRegisters(SeqThread* thread, uint32_t result, uint32_t condition) {
  if (thread == nullptr) return;
  thread->r[kSeqResult] = result;
  thread->r[kSeqCondition] = condition;
}

static inline uint32_t CpuFloatWord(float value) {
  uint32_t word;
  memcpy(&word, &value, sizeof word);
  return word;
}

static inline void CpuStoreAnswer(SeqThread* thread, int32_t answer) {
  CpuStoreRegisters(thread, static_cast<uint32_t>(answer), static_cast<uint32_t>(answer));
}
