#pragma once
// The machine-font stand-in for the system font: the same text, plotted pixel by pixel.
#include <string>

#include "talvok/font/host_text.h"

namespace talvok {

// The em of the machine-font text that stands in for the system font's 16-pixel line.
inline constexpr int kStandInPixelHeight = 14;

// Plots each inked pixel of the UTF-8 text in gdi_text's face, cell top-left at (x, y).
void plot_service_text(const std::string& utf8, int x, int y, int pixel_height, const PgfPlot& plot);

}  // namespace talvok
