// Guest entry points that the text tests and benchmark call one at a time: the code
// conversions over a table the host puts in guest memory.
#include "guest_test.h"
#include "text/text_codes.h"

extern "C" {

void text_set_table(uint16_t* table) { GameCodeTables.jis_to_ucs = table; }

// The JIS code of the character at `text` and, at `consumed`, the bytes it took.
uint32_t text_sjis_decode(const uint8_t* text, uint32_t* consumed) {
  const uint8_t* cursor = text;
  const uint32_t jis = SjisDecodeChar(&cursor);
  *consumed = static_cast<uint32_t>(cursor - text);
  return jis;
}

uint32_t text_utf8_decode(const uint8_t* text, uint32_t* consumed) {
  const uint8_t* cursor = text;
  const uint32_t code = Utf8DecodeChar(&cursor);
  *consumed = static_cast<uint32_t>(cursor - text);
  return code;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(text_set_table),   reinterpret_cast<const void*>(text_sjis_decode),
      reinterpret_cast<const void*>(text_utf8_decode), reinterpret_cast<const void*>(JisToUcs),
      reinterpret_cast<const void*>(JisValid),         reinterpret_cast<const void*>(CodeUtf16ToUtf8),
      reinterpret_cast<const void*>(CodeSjisToUtf8),   reinterpret_cast<const void*>(CodeUtf8ToUcs2),
      reinterpret_cast<const void*>(CodeSjisToUcs2),
      reinterpret_cast<const void*>(CodeSjisTextToUcs2Max)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
