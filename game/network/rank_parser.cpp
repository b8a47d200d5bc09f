/*
 * Walks the text from one '<' to the next and hands the values of listed elements to the callback,
 * as a pointer and length into the text itself. One element is open at a time: until its closing
 * tag arrives, other tags are passed over and stay part of its value. An element whose closing tag
 * is missing is never reported.
 */
#include "network/rank_parser.h"

#include "network/rank_log.h"
#include "sdk/string.h"

namespace {

bool is_name_char(char c) { return c > ' ' && c <= '~' && c != '/' && c != '=' && c != '>'; }

// The first entry that the whole name begins; -1 for none (an empty name matches none).
int32_t match_name(const char* name, uint32_t length, const char* const* names, int32_t count) {
  if (length == 0) return -1;
  for (int32_t i = 0; i < count; ++i) {
    // strnlen() goes first so that memcmp() does not read past an entry shorter than the name.
    if (strnlen(names[i], length) == length && memcmp(names[i], name, length) == 0) return i;
  }
  return -1;
}

// Whether the `left` bytes at `text` begin with the entry's name.
bool begins_with(const char* text, uint32_t left, const char* name) {
  const uint32_t n = strlen(name);
  return n <= left && memcmp(text, name, n) == 0;
}

}  // namespace

extern "C" int32_t SimpleParser(const char* text, uint32_t length, const char* const* names, int32_t count,
                                SimpleParserCallback callback, void* context) {
  if (text == nullptr || length == 0 || names == nullptr || count <= 0 || callback == nullptr) return 0;
  int32_t open = -1;
  uint32_t value_at = 0;
  uint32_t at = 0;
  for (;;) {
    const void* lt = memchr(text + at, '<', length - at);
    if (lt == nullptr) return 0;
    at = static_cast<uint32_t>(static_cast<const char*>(lt) - text) + 1;
    if (at < length && text[at] == '/') {
      ++at;
      if (open < 0 || !begins_with(text + at, length - at, names[open])) continue;
      // `at` is just past "</", hence the 2: in "<a>12</a>" the value begins at 3 and `at` is 7,
      // giving a length of 2.
      const int32_t answer = callback(open, text + value_at, at - 2 - value_at, context);
      if (answer != 0) {
        RankLog("chk:SimpleParser : error %d \n", static_cast<int>(answer));
        return answer;
      }
      open = -1;
      continue;
    }
    if (open >= 0) continue;
    const uint32_t name_at = at;
    while (at < length && is_name_char(text[at])) ++at;
    if (at >= length) return 0;
    const int32_t index = match_name(text + name_at, at - name_at, names, count);
    if (index < 0) continue;
    const void* gt = memchr(text + at, '>', length - at);
    if (gt == nullptr) return 0;
    open = index;
    value_at = static_cast<uint32_t>(static_cast<const char*>(gt) - text) + 1;
    at = value_at;
  }
}
