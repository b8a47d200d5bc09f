// The expander of .fpk pack members: stored bytes to unpacked bytes.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Expands `stored_size` stored bytes into `out`, which holds at least `unpacked_size` bytes.
// A member whose stored size equals its unpacked size is copied unchanged. Returns the
// unpacked size, or 0 when the stream does not end with exactly that many bytes out or would
// step outside either buffer.
uint32_t FpackDecompress(uint8_t* out, const uint8_t* stored, uint32_t stored_size,
                         uint32_t unpacked_size);

SDK_EXTERN_C_END
