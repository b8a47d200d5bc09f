#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {

// "0x" and exactly eight upper-case hexadecimal digits.
std::string format_hex32(u32 value);

// Lower-case hexadecimal without leading zeros ("0" for zero).
std::string format_hex_lower(u64 value);

}  // namespace kelprun
