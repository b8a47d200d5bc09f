#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The code text of character n (1 to 96) from the game's character code table: at most 8
// characters, up to the first NUL. Empty for any other n, and when the table word or the
// 8 bytes it points at are not in memory.
std::string character_code(const kelprun::GuestMemory& memory, kelprun::u32 n);

// The code text of the character of player entry `player` (0 to 3); empty when the entry is
// not in memory or its character has no code.
std::string player_character_code(const kelprun::GuestMemory& memory, kelprun::u32 player);

}  // namespace talvok
