// Draws fuzzed UTF-8 text with a small builder font; every pixel must carry a glyph value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/pgf_builder.h"
#include "talvok/font/host_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const talvok::PgfFont font = [] {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    talvok::PgfFont f;
    if (!talvok::parse_pgf(f, {reinterpret_cast<const talvok::u8*>(file.data()), file.size()})) std::abort();
    return f;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int width = talvok::draw_pgf_text(&font, text, 3, 4, [](int, int, int v) {
    if (v < 17 || v > 255 || v % 17 != 0) std::abort();
  });
  if (width != talvok::draw_pgf_text(&font, text, 0, 0, {})) std::abort();
  return 0;
}
