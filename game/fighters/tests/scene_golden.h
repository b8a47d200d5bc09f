#pragma once
#include <vector>

#include "kelprun/types.h"

namespace fighter_scene {

// The drawn picture (480 x 272) against the scene golden of that name, or written as it into
// the folder that TALVOK_WRITE_FIGHTER_GOLDENS names.
void expect_golden(const std::vector<kelprun::u32>& picture, const char* name);

}  // namespace fighter_scene
