// Little-endian reads from unaligned bytes.
#pragma once

#include <stdint.h>

inline uint32_t img_u16(const uint8_t* at) { return static_cast<uint32_t>(at[0] | at[1] << 8); }
// Each byte is widened before its shift, because a top byte of 0x80 or more would overflow an int.
inline uint32_t img_u32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
