#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {
// The viewer's colour choices for its actors, -1 each until set; one value for the process.
const std::array<kelprun::i32, 4>& viewer_colours();
}  // namespace talvok
