#pragma once
#include <optional>

namespace talvok {

// The soft shadow under a fighter: the alpha of its centre and inner ring (the outer ring is
// clear) and its outer radius in world units.
struct ContactShadow {
  float centre_alpha = 0;
  float inner_alpha = 0;
  float radius = 0;
};

// The shadow of a fighter whose feet are height units above the floor, with the look's
// contact strength; none when it would be fainter than 2 of 255 (1.8 units up or more).
std::optional<ContactShadow> contact_shadow(float contact, float height);

}  // namespace talvok
