#pragma once
#include "kelprun/types.h"

namespace talvok {

// An axis turned over: y axes of devices whose up is negative. -32768 has no opposite in
// 16 bits and becomes 32767.
inline kelprun::i16 negate_axis(kelprun::i16 value) {
  return value == -32768 ? 32767 : static_cast<kelprun::i16>(-value);
}

}  // namespace talvok
