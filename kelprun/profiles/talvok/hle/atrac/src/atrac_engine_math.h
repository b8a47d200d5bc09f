#pragma once
// Arithmetic over values the guest can change: 64 bits, and a divisor of 0 or less makes
// the term 0.
#include "kelprun/types.h"

namespace talvok {

inline kelprun::i64 div_or_zero(kelprun::i64 a, kelprun::i64 b) { return b > 0 ? a / b : 0; }
inline kelprun::i64 mod_or_zero(kelprun::i64 a, kelprun::i64 b) { return b > 0 ? a % b : 0; }
inline kelprun::i32 narrow(kelprun::i64 value) { return static_cast<kelprun::i32>(value); }

}  // namespace talvok
