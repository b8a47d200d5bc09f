#pragma once
#include <string>
#include <string_view>

namespace talvok {

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string hex_encode(std::string_view bytes);

// Clears out, then false for a text of odd length or with a character that is not a
// hexadecimal digit (either case); the empty text decodes to no bytes.
bool hex_decode(std::string_view text, std::string& out);

// Whether the text is exactly length hexadecimal digits.
bool is_hex_of_length(std::string_view text, std::size_t length);

}  // namespace talvok
