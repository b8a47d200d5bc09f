// The ranking client's messages: formatted and printed as they stand through the kernel's
// print (the host's standard output). Secrets are never passed here.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void RankLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

SDK_EXTERN_C_END
