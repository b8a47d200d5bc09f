/*
 * Splits, joins, lowers and converts words for the script reader and the cue handlers; a word that
 * is no number gives 0 or the fallback instead of an error.
 */
#include "director/cue_text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "setup/number_words.h"

namespace talvok {

std::string lower_cased(std::string_view text) {
  std::string lowered(text);
  // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
  // the step through unsigned char.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Blanks at the line's end leave `start` at its size, which would otherwise add an empty word.
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

std::string join_words(const std::vector<std::string>& words, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < words.size(); ++i) {
    if (i > first) joined += ' ';
    joined += words[i];
  }
  return joined;
}

int integer_argument(std::string_view word) {
  const std::string text(word);
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Matters where long is wider than int; where both have 32 bits, strtol itself stops at these
  // limits.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float number_argument(std::string_view word, float fallback) {
  return as_finite_float(finite_number(word)).value_or(fallback);
}

}  // namespace talvok
