#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

// The camera features' views that take the place of the GE view in the draws. Their per-frame
// steps (draw_hooks.h) fill them; the draws only read them.

// The fighter-following view: on while the follow camera runs; its step gives it a pose.
struct FollowView {
  bool on = false;
  bool has_pose = false;
  std::array<float, 12> matrix{};
  float near_distance = 0.05f;  // the projection's near plane is pulled in to it; 0 leaves it alone
};

// The free or look-at camera: seeded once from the GE view, then its own matrix.
struct CameraOverride {
  bool on = false;
  bool seeded = false;
  std::array<float, 12> seed{};  // the GE view it was seeded with
  std::array<float, 12> matrix{};
};

// The last projection pair given to the near-plane override and its answer.
struct NearPlaneCache {
  bool valid = false;
  float element10 = 0, element14 = 0, near_distance = 0;
  std::array<float, 2> answer{};
};

struct CameraViews {
  FollowView follow;
  CameraOverride override_view;
  kelprun::u64 follow_step_frame = ~kelprun::u64{0};  // the frame whose follow step ran
  kelprun::u64 lean_step_frame = ~kelprun::u64{0};    // the frame whose view-lean step ran
  NearPlaneCache near_plane;
};

}  // namespace talvok
