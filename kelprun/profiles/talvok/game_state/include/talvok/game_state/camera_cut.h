#pragma once
#include <array>

namespace talvok {

// Whether the camera jumped between two frames rather than moved: the eye moved more than 1.5
// units, the view direction turned past a cosine of 0.966 (about 15 degrees), or the zoom
// (projection element 0 or 5) changed by a factor above 1.1667. Views are 12-float matrices
// (the images of the x, y and z axes, then the translation); projections four rows of four.
bool is_camera_cut(const std::array<float, 12>& previous_view, const std::array<float, 16>& previous_projection,
                   const std::array<float, 12>& view, const std::array<float, 16>& projection);

}  // namespace talvok
