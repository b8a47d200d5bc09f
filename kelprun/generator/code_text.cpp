/*
 * Formats guest words and signed offsets as pieces of C++ source text for the generator to paste
 * into what it writes.
 */
#include "code_text.h"

#include <cstdio>

namespace kelprun::generator {

std::string hex_literal(u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08Xu", value);
  return text;
}

std::string hex_name(u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::string plus_offset(const std::string& base, i32 offset) {
  if (offset == 0) return base;
  // Widened first, so negating -2147483648 cannot overflow.
  const i64 wide = offset;
  return base + (wide < 0 ? " - " : " + ") + std::to_string(wide < 0 ? -wide : wide) + "u";
}

}  // namespace kelprun::generator
