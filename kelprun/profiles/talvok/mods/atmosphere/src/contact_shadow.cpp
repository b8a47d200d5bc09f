#include "talvok/stage_look/contact_shadow.h"

#include <algorithm>

namespace talvok {

std::optional<ContactShadow> contact_shadow(float contact, float height) {
  const float e = std::clamp(std::max(height, 0.0f) / 1.8f, 0.0f, 1.0f);
  const float strength = contact * 255 * (1 - e) * (1 - e);
  if (!(strength >= 2)) return std::nullopt;
  return ContactShadow{strength, 0.7f * strength, (1 - 0.35f * e) * 0.36f};
}

}  // namespace talvok
