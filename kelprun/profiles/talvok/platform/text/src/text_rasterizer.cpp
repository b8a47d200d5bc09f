/*
 * Measures a line by summing its per-unit advances, so the two always agree.
 */
#include "talvok/text/text_rasterizer.h"

#include <numeric>

namespace talvok {

int TextRasterizer::measure(TextFont font, std::u16string_view text) {
  const std::vector<int> widths = advances(font, text);
  return std::accumulate(widths.begin(), widths.end(), 0);
}

}  // namespace talvok
