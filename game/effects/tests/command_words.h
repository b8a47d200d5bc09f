#pragma once
#include <bit>

#include "kelprun/types.h"

// Words of the command tests' tables: a float's bits and back, a result word left unset and
// the mark of a word the command leaves alone.
namespace effect_test {

constexpr kelprun::u32 f(float v) { return std::bit_cast<kelprun::u32>(v); }
inline float as_float(kelprun::u32 v) { return std::bit_cast<float>(v); }
constexpr kelprun::u32 kNone = 0xFFFFFFFFu, kUntouched = 0xCAFEu, U = kUntouched;

}  // namespace effect_test
