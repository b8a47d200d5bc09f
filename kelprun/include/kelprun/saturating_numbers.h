#pragma once
#include <string_view>

namespace kelprun {

// Numbers in settings files and switches are read as the C library's atoi and strtol read them (leading
// blanks and a sign, digits up to the first other character, none gives 0), except that a
// value out of range saturates instead of being undefined.

// Decimal, saturated to the int range.
int read_decimal(std::string_view text);

// Decimal, keeping the low 32 bits of a number past the int range (4294967295 reads as -1).
int read_decimal_word(std::string_view text);

// Hexadecimal with an optional 0x prefix (strtol base 16), saturated to the long long range.
long long read_hexadecimal(std::string_view text);

}  // namespace kelprun
