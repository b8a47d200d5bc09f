#pragma once
#include <optional>
#include <string>
#include <string_view>

// The zqv configuration text as the host reads it: entries separated by ";" or line feeds,
// blanks (carriage return, tab, space) around entries dropped, the key before the first "="
// with tabs and spaces trimmed, two-byte characters (a byte with its top bit set and the
// one after it) never split, a lead byte with nothing after it ending the text; entries keep
// at most 1023 characters and integer values at most 15.
namespace zqv_test {

// The value of the first entry whose key is `key`, none when no entry has it.
std::optional<int> config_value(std::string_view text, std::string_view key);

// The keys every layer reads at start-up.
extern const char* const kConfigKeys[];
extern const int kConfigKeyCount;

}  // namespace zqv_test
