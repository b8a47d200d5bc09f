#pragma once
#include <string>
#include <string_view>
#include <vector>

// The small text rules of the script and its cues.
namespace talvok {

std::string lower_cased(std::string_view text);
// The words of a line, split at blanks, tabs, carriage returns and the other C spaces.
std::vector<std::string> split_words(std::string_view line);
// The words from `first` on, joined by single spaces.
std::string join_words(const std::vector<std::string>& words, std::size_t first);
// As the C library's integer conversion reads the word: leading digits with a sign, 0 when it
// does not start with a number, saturated at the int range.
int integer_argument(std::string_view word);
// The whole word as a finite number that a float holds, else the default.
float number_argument(std::string_view word, float fallback = 0);

}  // namespace talvok
