#pragma once
#include <string>

namespace talvok {

// printf-style text appended to `out`.
[[gnu::format(printf, 2, 3)]] void append_printf(std::string& out, const char* format, ...);

}  // namespace talvok
