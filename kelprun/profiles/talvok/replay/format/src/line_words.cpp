/*
 * Splits a line into blank-separated words and turns words into numbers. The constructor takes the
 * first word as the key and also keeps the remaining text whole, while later calls to word() walk
 * through that same text. The number readers report no errors: text without leading digits reads
 * as 0, and values too large stop at the type's limit.
 */
#include "line_words.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace talvok {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The C library's readers want a terminated text; words are short.
template <typename Number, typename Reader>
Number read_number(std::string_view text, Reader reader) {
  const std::string copy(text);
  return reader(copy.c_str());
}

}  // namespace

LineWords::LineWords(std::string_view line) : line_(line) {
  key_ = word();
  std::size_t after = at_;
  while (after < line_.size() && is_blank(line_[after])) ++after;
  // at_ is left just after the key, so taking the rest uses up no words.
  rest_ = line_.substr(after);
}

// Returns an empty word once the line is used up.
std::string_view LineWords::word() {
  while (at_ < line_.size() && is_blank(line_[at_])) ++at_;
  const std::size_t start = at_;
  while (at_ < line_.size() && !is_blank(line_[at_])) ++at_;
  return line_.substr(start, at_ - start);
}

kelprun::i64 signed_decimal(std::string_view text) {
  return read_number<kelprun::i64>(text, [](const char* s) { return std::strtoll(s, nullptr, 10); });
}

kelprun::u64 unsigned_decimal(std::string_view text) {
  return read_number<kelprun::u64>(text, [](const char* s) { return std::strtoull(s, nullptr, 10); });
}

kelprun::u32 hex_word(std::string_view text) {
  // Keeps the low 32 bits: "100000002" gives 2, where as_u32 would give the greatest value.
  return static_cast<kelprun::u32>(hex_number(text));
}

kelprun::u64 hex_number(std::string_view text) {
  return read_number<kelprun::u64>(text, [](const char* s) { return std::strtoull(s, nullptr, 16); });
}

kelprun::u32 as_u32(kelprun::u64 value) {
  return static_cast<kelprun::u32>(std::min<kelprun::u64>(value, std::numeric_limits<kelprun::u32>::max()));
}

// The bounds are applied in 64 bits, before narrowing, so a huge value cannot wrap into the range;
// low must not exceed high.
kelprun::i32 clamped(kelprun::i64 value, kelprun::i32 low, kelprun::i32 high) {
  return static_cast<kelprun::i32>(std::clamp<kelprun::i64>(value, low, high));
}

}  // namespace talvok
