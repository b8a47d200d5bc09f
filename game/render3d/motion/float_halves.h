// Motion and keyframe files keep some values as the upper 16 bits of a float.
#pragma once

#include <stdint.h>

inline float FloatFromUpperHalf(uint16_t half) {
  const uint32_t bits = static_cast<uint32_t>(half) << 16;
  float value;
  __builtin_memcpy(&value, &bits, 4);
  return value;
}

// The upper half of a float's bits: the lower 16 bits are dropped, not rounded.
inline uint16_t UpperHalfOfFloat(float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, 4);
  return static_cast<uint16_t>(bits >> 16);
}
