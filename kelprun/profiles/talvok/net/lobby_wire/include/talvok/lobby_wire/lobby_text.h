#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace talvok {

// The text without its control bytes (0x00..0x1F, 0x7F), cut to at most limit bytes without
// leaving a broken UTF-8 sequence at the cut: a character that reaches the cut is dropped
// whole, and so is a multi-byte character that ends just at it.
std::string clean_text(std::string_view text, std::size_t limit);

// The length in bytes of the whole, valid UTF-8 character that starts at `at` (1 to 4), or 0
// when the bytes there are not one (a stray continuation, a cut or overlong sequence, a
// surrogate, a value past U+10FFFF).
std::size_t utf8_char_length(std::string_view text, std::size_t at);

// Removes the last UTF-8 character of the text in place (nothing on an empty text).
void utf8_pop_back(std::string& text);

}  // namespace talvok
