#pragma once
#include <algorithm>

#include "kelprun/types.h"

namespace talvok {

// A mixed value saturated to a 16-bit sample.
inline kelprun::i32 clamp16(kelprun::i64 value) {
  return static_cast<kelprun::i32>(std::clamp<kelprun::i64>(value, -32768, 32767));
}

}  // namespace talvok
