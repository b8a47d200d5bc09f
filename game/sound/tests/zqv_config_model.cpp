#include "zqv_config_model.h"

#include <cstdint>
#include <vector>

namespace zqv_test {
namespace {

constexpr std::size_t kEntryLimit = 1023;
constexpr std::size_t kValueLimit = 15;

bool is_lead(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// The characters of the text up to its end, two-byte characters kept whole; a lead byte
// with nothing after it is not part of the text.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_lead(text[i])) {
      if (i + 1 >= text.size()) break;
      out.emplace_back(text.substr(i, 2));
      ++i;
    } else {
      out.emplace_back(1, text[i]);
    }
  }
  return out;
}

bool one_of(const std::string& c, std::string_view set) {
  return c.size() == 1 && set.find(c[0]) != std::string_view::npos;
}

// Splits at the delimiters; each piece trimmed of blanks at both ends and cut to `limit`
// bytes (a two-byte character that does not fit whole is left out).
std::vector<std::string> split(const std::vector<std::string>& chars, std::string_view delimiters,
                               std::string_view blanks, std::size_t limit, std::size_t max_pieces) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < chars.size() || pieces.empty()) {
    while (i < chars.size() && one_of(chars[i], blanks)) ++i;
    std::string piece;
    while (i < chars.size() && (pieces.size() + 1 == max_pieces || !one_of(chars[i], delimiters))) {
      if (piece.size() + chars[i].size() <= limit) piece += chars[i];
      ++i;
    }
    while (!piece.empty() && blanks.find(piece.back()) != std::string_view::npos) piece.pop_back();
    pieces.push_back(piece);
    if (i >= chars.size()) break;
    ++i;  // the delimiter
  }
  return pieces;
}

int decimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + uint32_t(text[i] - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

std::optional<int> config_value(std::string_view text, std::string_view key) {
  text = text.substr(0, text.find('\0'));
  for (const std::string& entry : split(characters(text), ";\n", "\r\t ", kEntryLimit, SIZE_MAX)) {
    if (entry.empty()) continue;
    // The key before the first "=", the value after it with its leading blanks skipped.
    const std::vector<std::string> parts = split(characters(entry), "=", "\t ", kEntryLimit, 2);
    if (parts[0] != key) continue;
    const std::string value = parts.size() > 1 ? parts[1] : std::string();
    return decimal(value.substr(0, kValueLimit));
  }
  return std::nullopt;
}

const char* const kConfigKeys[] = {
    "zqv-sync-mode",      "zqv-cb-nunit",      "zqv-psp-out-mode",   "zqv-psp-sas-use",
    "zqv-psp-sas-nslot",  "zqv-psp-sas-ndec",  "zqv-psp-at3-nmax",   "zqv-psp-at3p-nmax",
    "zqv-psp-at3-nslot",  "zqv-psp-at3-pri",   "zqv-psp-at3-use",    "zqv-psp-at3-stack",
    "zqv-psp-at3-readthr", "zqv-psp-sse-use",  "zqv-psp-pcm-pri",    "zqv-psp-pcm-ch0",
    "zqv-psp-pcm-ch1",    "zqv-psp-pcm-dual",  "zqv-psp-pcm-delay",  "zqv-psp-pcm-stack",
    "zqv-psp-di-sema",    "zqv-psp-freq-pri",  "zqv-psp-freq-stack", "zqv-ao-nslot",
    "zqv-bmg-nslot",      "zqv-res-nslot",     "zqv-port-nslot",     "zqv-port-nunit",
    "zqv-port-nfade",     "zqv-onwave-exp",    "zqv-seq-nslot",      "zqv-seq-nunit",
    "zqv-snd-nslot"};
const int kConfigKeyCount = static_cast<int>(sizeof kConfigKeys / sizeof kConfigKeys[0]);

}  // namespace zqv_test
