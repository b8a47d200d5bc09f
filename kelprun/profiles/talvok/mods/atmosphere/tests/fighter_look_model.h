// The fighter looks worked out in double precision from a look, for the tests to hold the draw
// path's float values against: a fighter draw's lit and shadow colours and one vertex's rim
// colour and shade factor.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include "talvok/stage_look/stage_atmosphere.h"

namespace talvok::test {

using D3 = std::array<double, 3>;

inline double tint(double colour, double amount) { return (colour - 1) * amount + 1; }
inline double smooth(double t) { return t * t * (3 - 2 * t); }
inline double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline D3 unit(const D3& v) {
  const double l = std::sqrt(dot(v, v));
  return {v[0] / l, v[1] / l, v[2] / l};
}
// A point (or a direction, without the translation) through a 4 x 3 matrix.
inline D3 view_point(const std::array<float, 12>& m, const D3& p, bool translate) {
  D3 r;
  for (int i = 0; i < 3; ++i) r[i] = m[i] * p[0] + m[3 + i] * p[1] + m[6 + i] * p[2] + (translate ? m[9 + i] : 0);
  return r;
}

// A fighter draw's lit colour (0 to 2) and shadow colour (4 to 6) channels.
inline double fighter_lit(const StageLook& look, int c) {
  return (1 - look.haze_amount) * tint(look.key_colour[c], look.key_amount);
}
inline double fighter_shadow(const StageLook& look, int c) {
  const double k = tint(look.key_colour[c], look.key_amount);
  return (1 - look.haze_amount) * ((look.shadow_colour[c] - k) * look.shadow_depth + k);
}

// A fighter vertex's rim colour plus haze (0 to 255) and shade factor, from its world position
// and normal, the unit key direction, the draw's view and the boost.
inline std::array<double, 4> fighter_vertex_model(const StageLook& look, const D3& key,
                                                  const std::array<float, 12>& view, const D3& p, const D3& normal,
                                                  double boost) {
  const D3 n = unit(normal);
  const D3 e = view_point(view, p, true), m = view_point(view, n, false);
  const double d = dot(n, key);
  const double a = std::clamp(d + 0.3, 0.0, 1.0), s = std::clamp((d - 0.25) / -0.7, 0.0, 1.0);
  const double rim = 1 - std::max(-dot(m, e) / (std::sqrt(dot(m, m)) * std::sqrt(dot(e, e))), 0.0);
  const double f = (smooth(a) * 0.8 + 0.2) * rim * rim * rim * boost;
  std::array<double, 4> out;
  for (int c = 0; c < 3; ++c) {
    out[c] = look.rim_colour[c] * look.rim_strength * 255.0 * f + look.haze_colour[c] * look.haze_amount * 255.0;
  }
  out[3] = smooth(s);
  return out;
}

}  // namespace talvok::test
