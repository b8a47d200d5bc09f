#pragma once
// The lobby's clock counts nanoseconds.
#include "kelprun/types.h"

namespace talvok {

constexpr kelprun::i64 kMs = 1'000'000;

}  // namespace talvok
