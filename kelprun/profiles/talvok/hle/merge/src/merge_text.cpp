#include "merge_text.h"

namespace talvok {

std::string config_place(const std::filesystem::path& config, kelprun::u64 line) {
  return config.filename().string() + " line " + std::to_string(line);
}

bool stays_in_folder(std::string_view token) {
  const std::filesystem::path path{std::string(token)};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<kelprun::u32> parse_merge_number(std::string_view token) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
  if (token.size() - at >= 2 && token[at] == '0' && (token[at + 1] == 'x' || token[at + 1] == 'X') &&
      token.size() - at > 2) {
    at += 2;
  }
  if (at == token.size()) return std::nullopt;
  kelprun::u64 value = 0;
  for (; at < token.size(); ++at) {
    const char c = token[at];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value > 0xFFFFFFFFu ? value : value * 16 + static_cast<kelprun::u64>(digit);
  }
  kelprun::u32 result = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<kelprun::u32>(value);
  if (negative) result = 0u - result;
  return result;
}

}  // namespace talvok
