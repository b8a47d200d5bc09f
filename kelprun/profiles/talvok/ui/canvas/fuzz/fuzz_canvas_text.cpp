// Fuzzed bytes (file names and disc texts reach these) through the canvas text: the
// GDI-shaped line and its fitting, the Japanese title, scaled system-font text and the
// breaking wrap. The first two bytes choose the pixel height and the width to fit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kelprun/env.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/canvas/text_fitting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kelprun::env_default("FONTCONFIG_FILE", TALVOK_PINNED_FONTS);  // the fonts the tests draw with
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvok;
  static const PgfFont font = [] {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    PgfFont f;
    if (!parse_pgf(f, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
    return f;
  }();
  if (size < 2) return 0;
  use_canvas_pgf_font(&font);
  const int height = data[0] % 48 - 4;  // heights below 1 included
  const int width = data[1] * 2 - 8;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  Canvas canvas;
  const int drawn = gdi_text(canvas, data[0] - 128, data[1] - 20, text, 0xFFFFFFFF, height, true);
  if (drawn != gdi_text(canvas, 0, 0, text, 0xFFFFFFFF, height, false)) std::abort();

  const std::string fitted = fit_gdi_text(canvas, text, width, height);
  const auto measure = [&](const std::string& s) { return gdi_text(canvas, 0, 0, s, 0, height, false); };
  if (fitted != text && !fitted.empty() && measure(fitted) > width) std::abort();
  if (text.size() <= 48 && fitted != fit_by_steps(text, width, measure)) std::abort();

  gdi_text_japanese(canvas, data[1] - 100, data[0] - 30, utf8_to_wide(text), height);
  text_scaled(canvas, data[0] - 60, data[1] - 60, text, 0xC0FFFFFF, 0.05f + static_cast<float>(data[1]) / 64.0f, true);
  for (const std::string& piece : wrap_text_breaking_words(text, width, 0.8f)) {
    if (piece.empty()) std::abort();
  }
  for (std::uint32_t pixel : canvas.pixels) {
    if (pixel >> 24 != 0xFF) std::abort();
  }
  return 0;
}
