// The three decoders on fuzzed texts: Shift JIS to UTF-8 and UCS-2, UTF-8 to UCS-2 and UTF-16
// to UTF-8 never stop the guest, never write past their output's size and end inside the text.
#include <cstdlib>
#include <string>
#include <vector>

#include "text_guest.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static text_test::TextGuest guest;
  if (size < 1 || size > 0x1000) return 0;
  const kelprun::u32 out_size = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));
  std::vector<kelprun::u16> units;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const kelprun::u16 unit = static_cast<kelprun::u16>(data[i] | data[i + 1] << 8);
    if (unit == 0) break;
    units.push_back(unit);
  }
  units.push_back(0);
  try {
    const text_test::Converted sjis8 = guest.sjis_to_utf8(text, out_size);
    const text_test::Converted sjis16 = guest.sjis_to_ucs2(text);
    const text_test::Converted utf8 = guest.utf8_to_ucs2(text);
    const text_test::Converted utf16 = guest.utf16_to_utf8(units, out_size);
    if (!sjis8.within || !sjis16.within || !utf8.within || !utf16.within) std::abort();
    if (sjis16.result > 2 * text.size() || utf8.result > 2 * text.size()) std::abort();
    if (out_size != 0 && (!sjis8.terminated || !utf16.terminated)) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
