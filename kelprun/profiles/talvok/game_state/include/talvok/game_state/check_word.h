#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// Whether a fighter stands where a recording says it stood: the CRC-32 (zlib's) of eight words
// of its object laid out little-endian: x, y, z, the whole facing word, the action, the hit
// volume's logged word and flag word, and the action flags. Recordings, replays and netplay
// compare it. A word outside guest memory counts as 0.
kelprun::u32 fighter_check_word(const kelprun::GuestMemory& memory, kelprun::u32 fighter);

}  // namespace talvok
