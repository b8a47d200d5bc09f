#pragma once
#include <algorithm>
#include <string>

#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/overlay_layer.h"

// The panels' sizes: d = layer width / 480 (the float unit), u = max(width / 480, 1) (the
// integer unit), rnd(v) = trunc(v + 0.5).
namespace talvok::overlay_units {

inline double unit_d(const OverlaySurface& s) { return s.width / 480.0; }
inline int unit_u(const OverlaySurface& s) { return std::max(s.width / 480, 1); }
inline int rnd(double v) { return static_cast<int>(v + 0.5); }
// max(rnd(v d), least): the shape of nearly every size in the panels.
inline int sized(double v, double d, int least) { return std::max(rnd(v * d), least); }
// The outline width of text of that size.
inline int outline_of(int size) { return std::max(1, (size + 5) / 11); }

inline int text_width(const OverlaySurface& s, const std::string& text, int size, bool bold) {
  return hud_text_drawn(OverlaySurface{nullptr, s.width, s.height, nullptr}, 0, 0, text, 0, size, bold);
}

}  // namespace talvok::overlay_units
