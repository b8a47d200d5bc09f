#pragma once
#include <array>

namespace talvok {

// What the stage look's key light decided for one draw's vertices: its per-vertex fighter light,
// or the four stage values (the world position about a centre, scaled, and a constant).
struct StageLookPlan {
  bool fighter_light = false;
  bool stage_values = false;
  bool census = false;  // the stage census also keeps the nearest and farthest distance
  std::array<float, 3> centre{};
  float scale = 0;
  float constant = 0;
};

// One fighter's soft shadow on the floor: the centre of its disc, its outer radius, and the alpha
// (0 to 255) of the centre and of the inner ring at half the radius; the rim is clear.
struct ShadowDisc {
  std::array<float, 3> centre{};
  float radius = 0;
  float centre_alpha = 0;
  float inner_alpha = 0;
};

// The stage look's distances from its centre, over the draws that gave stage values.
struct StageDistances {
  float nearest = 1.0e30f;
  float census_nearest = 1.0e30f;
  float census_farthest = 0;
};

}  // namespace talvok
