/*
 * Parses numbers with a C locale of its own, created once on first use, so a program locale with a
 * decimal comma cannot cut "1.5" to 1.
 */
#include "text/c_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace talvok {

namespace {

locale_t c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

double c_locale_strtod(const char* text, std::size_t& taken) {
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, c_locale());
  taken = static_cast<std::size_t>(stop - text);
  return value;
}

}  // namespace talvok
