// Fighter input: the input log and the control presets the options' layouts come from.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kInputLogBytes = 1816, kControlPresetWords = 10 };

struct ChrInputLog {
  uint32_t state;
  uint8_t log[kInputLogBytes - 4];
};
static_assert(sizeof(ChrInputLog) == kInputLogBytes);

extern ChrInputLog GameInputLog;
// The presets, from control_presets.csv.
extern const uint32_t kControlPresets[][kControlPresetWords];
extern const uint32_t kControlPresetCount;

// Clears the log's state word, and with `with_log` the whole log.
void ChrInputLogClear(int with_log);
// Copies preset `preset` into control-layout slot `slot` (0-3) of the options record.
void ChrInputPresetLoad(int slot, int preset);

SDK_EXTERN_C_END
