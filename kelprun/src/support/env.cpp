/*
 * Reads and changes environment variables. The readers all go through env_value(), which keeps an
 * unset variable apart from an empty one; the others either preserve that difference or fold both
 * into an empty view.
 */
#include "kelprun/env.h"

#include <cstdlib>
#include <string>

namespace kelprun {

// The view points into the environment's own storage, so a later change to the variable can
// invalidate it; env_string() copies the text instead.
std::optional<std::string_view> env_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

std::optional<std::string> env_string(const char* name) {
  const std::optional<std::string_view> value = env_value(name);
  if (!value) return std::nullopt;
  return std::string(*value);
}

std::string_view env_text(const char* name) { return env_value(name).value_or(std::string_view()); }

// Being set is enough: an empty value or "0" still counts.
bool env_flag(const char* name) { return env_value(name).has_value(); }

// Only the first character decides: "", "0" and "01" are off, while "off" is on.
bool env_switch_on(const char* name) {
  const std::string_view value = env_text(name);
  return !value.empty() && value[0] != '0';
}

bool env_begins_with(const char* name, char first) {
  const std::string_view value = env_text(name);
  return !value.empty() && value[0] == first;
}

// The prefix picks the base as in a C literal: "0x1F" is 31, "017" is 15 and "0" is 0. The whole
// text must be digits, so signs, blanks and a bare "0x" give nullopt.
std::optional<u64> parse_c_unsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  u64 base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  u64 value = 0;
  for (char c : text) {
    u64 digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<u64>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<u64>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<u64>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    // Tested before multiplying, as unsigned overflow would wrap unnoticed: after
    // 1844674407370955161, a digit 5 just fits and a 6 is refused.
    if (value > (UINT64_MAX - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

std::optional<u64> env_unsigned(const char* name) {
  const std::optional<std::string_view> value = env_value(name);
  if (!value) return std::nullopt;
  return parse_c_unsigned(*value);
}

// The final 0 tells setenv() to leave an existing value alone.
void env_default(const char* name, const char* value) { setenv(name, value, 0); }

void env_set(const char* name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
}

}  // namespace kelprun
