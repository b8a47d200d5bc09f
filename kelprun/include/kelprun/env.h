#pragma once
#include <optional>
#include <string_view>

#include "kelprun/types.h"

namespace kelprun {

// A flag variable counts as set when it exists, even with an empty value.
bool env_flag(const char* name);

// Parses the whole text as an unsigned number in C notation: decimal, 0x hexadecimal
// or leading-0 octal. Empty text, trailing characters or overflow give nothing.
std::optional<u64> parse_c_unsigned(std::string_view text);

// The variable's value parsed by parse_c_unsigned; nothing when unset or malformed.
std::optional<u64> env_unsigned(const char* name);

}  // namespace kelprun
