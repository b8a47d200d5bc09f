#pragma once
#include <array>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The fighters the stage looks light and shadow, as the frame's census last read them.
struct CensusFighters {
  std::array<bool, 4> present{};
  std::array<std::array<float, 3>, 4> position{};  // world x, y, z
  std::array<float, 4> glow{};                     // 1 after certain actions, fading
};

// The stage the game is on: its stage word, 0 when that word is not in memory.
kelprun::u32 census_stage_id(const kelprun::GuestMemory& memory);

// Reads fighter slots 0 to 3. A fighter is present when it has a position and its record's
// play word is in memory and not 0; its glow becomes 1 on actions 54 and 386 to 389 and
// otherwise fades by 1/150 a census (0 on the first one). Absent fighters have no glow.
void census_fighters(const kelprun::GuestMemory& memory, bool first_census, CensusFighters& fighters);

}  // namespace talvok
