#pragma once
#include <cstddef>

namespace talvok {

// strtod in the C locale, whatever locale the program runs in: the number at the start of a
// NUL-terminated text and the count of bytes it took (0 when there is no number).
double c_locale_strtod(const char* text, std::size_t& taken);

}  // namespace talvok
