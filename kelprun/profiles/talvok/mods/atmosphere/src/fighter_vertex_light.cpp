#include <cmath>

#include "talvok/stage_look/stage_lighting.h"

namespace talvok {
namespace {

using Vec3 = std::array<float, 3>;

constexpr float kBoostReachSquared = 9;  // 3 units

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float length(const Vec3& v) { return std::sqrt(dot(v, v)); }
float smooth(float t) { return t * t * (3 - 2 * t); }

// The boost of the fighter nearest the draw's first vertex, within 3 units on the floor.
void choose_boost(AtmosphereState& a, const Vec3& world) {
  const CensusFighters& f = a.fighters;
  float best = kBoostReachSquared;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!f.present[i]) continue;
    const float dz = world[2] - f.position[i][2], dx = world[0] - f.position[i][0];
    const float d = dz * dz + dx * dx;
    if (d < best) {
      a.boost = f.glow[i] * 0.8f + 1;
      best = d;
    }
  }
}

}  // namespace

// The first vertex of a draw runs on the emulation thread before any other row starts; from
// then on every caller only reads the state.
void fighter_vertex_light(const Vec3& world, const Vec3& world_normal, ClipVertex& out) {
  AtmosphereState& a = atmosphere_state();
  if (a.boost_pending) {
    a.boost_pending = false;
    choose_boost(a, world);
  }
  if (!a.fighter_look) return;
  const float normal_length = length(world_normal);
  if (!(normal_length > 0)) return;
  const Vec3 n = {world_normal[0] / normal_length, world_normal[1] / normal_length, world_normal[2] / normal_length};
  const Vec3 e = apply_point(a.view.data(), world[0], world[1], world[2]);
  const Vec3 m = apply_direction(a.view.data(), n[0], n[1], n[2]);
  const float m_length = length(m), e_length = length(e);
  if (!(m_length > 0) || !(e_length > 0)) return;

  const float d = dot(n, a.key_direction);
  const float lit = std::clamp(d + 0.3f, 0.0f, 1.0f);
  const float shade = std::clamp((d - 0.25f) / -0.7f, 0.0f, 1.0f);
  const float rim = 1 - std::max(-dot(m, e) / (m_length * e_length), 0.0f);
  const float f = (smooth(lit) * 0.8f + 0.2f) * rim * rim * rim * a.boost;
  for (int c = 0; c < 3; ++c) out.stage[c] = a.rim_add[c] * f + a.haze_add[c];
  out.stage[3] = smooth(shade);
}

}  // namespace talvok
