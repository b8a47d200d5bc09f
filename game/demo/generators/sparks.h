#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::demo {

// The hit sparks' effect data set, loaded by the battle as "eft/spark": the definitions
// (".par": one burst of short-lived additive sparks flying out from the hit, yellow-white
// fading to red and out, shrinking) and their texture dictionary ("_psp.ttd": one soft
// four-pointed star, texture group 0).
std::vector<kelprun::u8> spark_definitions();
std::vector<kelprun::u8> spark_textures();

}  // namespace talvok::demo
