// The configuration text: entries of key=value separated by ";" or line feeds, and the
// tokenizer that splits entries and keys (two-byte characters are never split).
#include "sdk/string.h"
#include "sound/zqv/zqvsys.h"

namespace {

constexpr int kEntryBytes = 1024;  // an entry keeps at most 1023 characters
constexpr int kValueBytes = 16;    // an integer value keeps at most 15 characters

bool in_set(char c, const char* set) {
  for (; *set != 0; ++set)
    if (*set == c) return true;
  return false;
}

}  // namespace

extern "C" {

int zqvDecimal(const char* text) {
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

const char* zqvConfToken(const char* text, const char* delimiters, const char* blanks,
                         char* out, int size) {
  const char* p = text;
  while (*p != 0 && in_set(*p, blanks)) ++p;
  int kept = 0;
  while (*p != 0 && !in_set(*p, delimiters)) {
    if ((static_cast<uint8_t>(*p) & 0x80) != 0) {
      // A two-byte character; a lead byte with nothing after it ends the text.
      if (p[1] == 0) {
        ++p;
        break;
      }
      if (kept + 2 < size) {
        out[kept++] = p[0];
        out[kept++] = p[1];
      }
      p += 2;
      continue;
    }
    if (kept + 1 < size) out[kept++] = *p;
    ++p;
  }
  while (kept > 0 && in_set(out[kept - 1], blanks)) --kept;
  if (size > 0) out[kept] = 0;
  if (*p == 0) return nullptr;
  ++p;  // the delimiter
  while (*p != 0 && in_set(*p, blanks)) ++p;
  return p;
}

int zqvConfGetInt(const char* text, const char* key, int* out, int fallback) {
  const char* p = text;
  while (p != nullptr && *p != 0) {
    char entry[kEntryBytes];
    p = zqvConfToken(p, ";\n", "\r\t ", entry, sizeof entry);
    if (entry[0] == 0) continue;
    char name[kEntryBytes];
    const char* value = zqvConfToken(entry, "=", "\t ", name, sizeof name);
    if (strcmp(name, key) != 0) continue;
    char digits[kValueBytes];
    zqvStrCopy(digits, value != nullptr ? value : "", sizeof digits);
    const int number = zqvDecimal(digits);
    ZQV_INFO(" %s=%d\n", key, number);
    if (out != nullptr) *out = number;
    return number;
  }
  if (out != nullptr) *out = fallback;
  return fallback;
}

}  // extern "C"
