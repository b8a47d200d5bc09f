#pragma once
#include "kelprun/types.h"

namespace talvok {

// The one name of a framebuffer in video memory, whatever mirror the game addressed it through:
// its offset in video memory on the video base. The second copy (the in-between picture's) sets
// bit 31.
constexpr kelprun::u32 surface_id(kelprun::u32 address, bool second_copy = false) {
  return (address & 0x1FFFFF) | 0x04000000 | (second_copy ? 0x80000000u : 0u);
}

}  // namespace talvok
