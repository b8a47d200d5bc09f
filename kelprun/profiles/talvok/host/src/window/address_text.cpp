/*
 * Tidies a typed or pasted address and checks that it is four dotted decimal numbers. The text is
 * changed in place, even when the check then fails.
 */
#include "talvok/host/address_text.h"

#include <cctype>

namespace talvok {

void trim_pasted_text(std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text = text.substr(first, last + 1 - first);
}

bool valid_ipv4_text(std::string& text) {
  trim_pasted_text(text);
  if (text == "localhost") text = "127.0.0.1";
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
    int value = 0;
    std::size_t digits = 0;
    // Reads up to four digits, one more than allowed: "1234" is refused by its digit count, and
    // value cannot overflow on a long run.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0 && digits < 4) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
  }
  // Anything after the fourth number, such as a port or a fifth part, is refused.
  return at == text.size();
}

}  // namespace talvok
