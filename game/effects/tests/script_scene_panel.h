// The material cases' model of the effect-script scenes ("panel.gmo"): one bone drawing two
// squares side by side facing the camera, culling off. Part 0, on the picture's right, is
// untextured on a white material; part 1, on its left, carries a checker of white and blue tiles
// whose top-left tile is red, so that a moved texture shows which way it went.
#pragma once

#include <vector>

#include "kelprun/types.h"

namespace effect_test {

std::vector<kelprun::u8> panel_model();

}  // namespace effect_test
