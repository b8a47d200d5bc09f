#pragma once
#include <string>

#include "kelprun/types.h"

namespace talvok {

// "a-b" as "a - b", a number that cannot be read counting as 0.
std::string format_score(const std::string& text);
// Below 1 MiB the whole KiB rounded up ("%.0f KB"), else MiB with one decimal ("%.1f MB").
std::string format_size(kelprun::u64 bytes);

}  // namespace talvok
