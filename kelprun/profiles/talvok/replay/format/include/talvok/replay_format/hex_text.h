#pragma once
#include <string>
#include <string_view>

// Byte strings as text: two hexadecimal digits per byte, first byte first.
namespace talvok {

// Lower-case digits always.
std::string bytes_to_hex(std::string_view bytes);
// False when the length is odd or a character is not a hex digit (either case accepted).
bool hex_to_bytes(std::string_view text, std::string& bytes);

}  // namespace talvok
