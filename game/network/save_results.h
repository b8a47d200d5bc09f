// The game's codes for the platform's result words: one table for the savedata result, the
// abort status and the message dialog's result.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum SaveResultCode : int32_t {
  kSaveResultNoData = 43,
  kSaveResultBroken = 42,
  kSaveResultNoSave = 48,
  kSaveResultOther = 47,
};

int32_t SaveMapResult(uint32_t word);
// The message dialog's result: only the rows 0-2 and 16-21, else 47.
int32_t SaveMapMessageResult(uint32_t word);

SDK_EXTERN_C_END
