#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

// Small pieces of text handling both configuration files share.
namespace talvok {

inline std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "<file name> line <n>".
std::string config_place(const std::filesystem::path& config, kelprun::u64 line);

// A path named in a configuration stays inside its folder: relative, without "..".
bool stays_in_folder(std::string_view token);

// Optional sign, optional 0x, hexadecimal digits, the whole token; beyond 32 bits reads as
// 0xFFFFFFFF, a minus sign negates modulo 2^32.
std::optional<kelprun::u32> parse_merge_number(std::string_view token);

}  // namespace talvok
