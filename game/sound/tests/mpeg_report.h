// The counts of the host's "Mpeg: " report line in a child's output.
#pragma once

#include <string>

namespace movie_test {

// The number before `word` in the "Mpeg: " line of `output`, or -1.
inline long mpeg_count(const std::string& output, const std::string& word) {
  const std::size_t line = output.find("Mpeg: ");
  if (line == std::string::npos) return -1;
  const std::string text = output.substr(line, output.find('\n', line) - line);
  const std::size_t at = text.find(" " + word);
  if (at == std::string::npos) return -1;
  const std::size_t start = text.rfind(' ', at - 1);
  return std::stol(text.substr(start + 1, at - start - 1));
}

}  // namespace movie_test
