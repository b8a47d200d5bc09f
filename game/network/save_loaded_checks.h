// A loaded save is outside input: the fields that reach the battle entries and callers'
// indexes are checked after it is taken into the record, and only a field out of its range
// goes back to its reset value (one line each).
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void SaveResetUntrusted(void);

SDK_EXTERN_C_END
