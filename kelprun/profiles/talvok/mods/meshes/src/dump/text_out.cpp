/*
 * Formats into a 512-byte stack buffer and, when the text is longer, formats again straight into
 * the string.
 */
#include "dump/text_out.h"

#include <cstdarg>
#include <cstdio>

namespace talvok {

void append_printf(std::string& out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof line) {
    out.append(line, static_cast<std::size_t>(n));
    return;
  }
  const std::size_t at = out.size();
  // The extra byte holds vsnprintf's terminator and is cut off below.
  out.resize(at + static_cast<std::size_t>(n) + 1);
  // The first pass used up args, so it must be started anew.
  va_start(args, format);
  std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, args);
  va_end(args);
  out.resize(at + static_cast<std::size_t>(n));
}

}  // namespace talvok
