// The input of the expander's qemu program: read from standard input in its Linux build.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Reads exactly `size` bytes; 0 when the input ends first.
int expand_qemu_read(void* buffer, uint32_t size);

SDK_EXTERN_C_END
