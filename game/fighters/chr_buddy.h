// The characters' designated partners.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The partner character of a character (21 fixed pairs), 0 when it has none.
int32_t ChrGetBuddyCharId(int32_t id);

SDK_EXTERN_C_END
