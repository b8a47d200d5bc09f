#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// The text up to the next line feed (without it), taken off the front of the text.
std::string_view take_line(std::string_view& text);
// A copy without leading and trailing spaces, tabs, CR and LF.
std::string trim(std::string_view text);
// Every byte lower-cased as ASCII, nothing else changed.
std::string ascii_lower(std::string_view text);
// The path that UTF-8 text names; nothing when the text is not valid UTF-8 (or holds a NUL),
// so that a reader skips the name with one line.
std::optional<std::filesystem::path> utf8_path(std::string_view text);
// A path in the narrow encoding of log lines (UTF-8).
std::string narrow_text(const std::filesystem::path& path);

// A key as exactly 16 upper-case hexadecimal digits ("%016llX").
std::string format_key16(kelprun::u64 key);
// Exactly 16 hexadecimal digits, either case; nothing otherwise.
std::optional<kelprun::u64> parse_key16(std::string_view text);

}  // namespace talvok
