/*
 * Works out the soft shadow under a fighter from its height, and once a frame gathers the discs of
 * the present fighters from the shared atmosphere state. The frame number is stored there, so a
 * second call in the same frame gives nothing.
 */
#include "talvok/stage_look/contact_shadow.h"

#include <algorithm>

#include "talvok/gpu/gpu_state.h"
#include "talvok/stage_look/stage_lighting.h"

namespace talvok {

namespace {
constexpr float kShadowHeight = 0.015f;  // just above the floor
}  // namespace

std::optional<ContactShadow> contact_shadow(float contact, float height) {
  const float e = std::clamp(std::max(height, 0.0f) / 1.8f, 0.0f, 1.0f);
  // Fades with the square of the remaining height: contact 0.45 at 0.9 units gives 114.75 * 0.25,
  // about 28.7.
  const float strength = contact * 255 * (1 - e) * (1 - e);
  if (!(strength >= 2)) return std::nullopt;
  return ContactShadow{strength, 0.7f * strength, (1 - 0.35f * e) * 0.36f};
}

std::optional<std::vector<ShadowDisc>> contact_shadows_due() {
  AtmosphereState& a = atmosphere_state();
  const auto frame = static_cast<kelprun::i64>(gpu_state().frame_number);
  if (a.last_shadow_frame == frame || !(a.look.contact > 0)) return std::nullopt;
  a.last_shadow_frame = frame;
  std::vector<ShadowDisc> discs;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!a.fighters.present[i]) continue;
    const auto& [x, y, z] = a.fighters.position[i];
    const std::optional<ContactShadow> shadow = contact_shadow(a.look.contact, y);
    if (!shadow) continue;
    discs.push_back({{x, kShadowHeight, z}, shadow->radius, shadow->centre_alpha, shadow->inner_alpha});
  }
  return discs;
}

}  // namespace talvok
