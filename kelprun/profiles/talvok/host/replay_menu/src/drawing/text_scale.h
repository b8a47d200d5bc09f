#pragma once
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/font/host_text.h"

namespace talvok {

// A width drawn at a scale, rounded as the scaled text draws it.
inline int scaled(int width, float scale) { return static_cast<int>(static_cast<float>(width) * scale + 0.5f); }
inline int line_height() { return pgf_text_height(canvas_pgf_font()); }

}  // namespace talvok
