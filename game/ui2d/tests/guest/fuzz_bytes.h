// The fuzzers' input read as a stream of bytes, words and floats; 0 past its end.
#pragma once

#include <stdint.h>

#include "sdk/string.h"

struct FuzzBytes {
  const uint8_t* p;
  uint32_t left;
  uint32_t u8() {
    if (left == 0) return 0;
    --left;
    return *p++;
  }
  uint32_t u32() {
    uint32_t w = 0;
    for (int shift = 0; shift < 32; shift += 8) w |= u8() << shift;
    return w;
  }
  float f32() {
    const uint32_t w = u32();
    float f;
    memcpy(&f, &w, sizeof f);
    return f;
  }
};
