#pragma once
#include <array>

namespace talvok {

// The camera features' per-frame steps, in order: the follow view's once a frame while it is
// on, the view lean's once a frame while it is on, and the camera override's seeding from the
// GE view while it is on and not yet seeded. Run on the emulation thread before a draw's first
// vertex.
void run_camera_steps();

// True when the follow view is on and has a pose: its matrix is the view in use.
bool follow_view_in_use();

// The view of the draws: the follow view's matrix when it is in use, else the camera
// override's while it is on, else the GE view.
const std::array<float, 12>& view_in_use();

// New elements 10 and 14 of a perspective projection whose near plane lies beyond the follow
// view's near distance: the near plane pulled in to that distance, the far plane kept. Other
// matrices (and a near distance of 0) keep their own two elements. The last pair of inputs
// and its answer are kept and reused while the inputs repeat.
std::array<float, 2> near_plane_override(const std::array<float, 16>& projection);

}  // namespace talvok
