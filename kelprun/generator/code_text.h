#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun::generator {

// "0x0880ABCDu": a guest address or word as a C++ literal.
std::string hex_literal(u32 value);
// "0880ABCD": the address part of generated names (labels, wrappers).
std::string hex_name(u32 value);
// A signed immediate added to an unsigned expression: "r4 + 16u", "r29 - 8u", "r4".
std::string plus_offset(const std::string& base, i32 offset);

}  // namespace kelprun::generator
