#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The game's pause is on: its pause word is in memory and not 0.
bool game_paused(const kelprun::GuestMemory& memory);

// The battle's flags word has its match-decided bit (0x8).
bool match_decided(const kelprun::GuestMemory& memory);

// The rounds a match is played to before one is latched: the rounds override (live switches)
// when it is 0 or more, else the settings' rounds to win in arcade (4) and versus (6), else 0.
int rounds_to_win_for_mode(const kelprun::GuestMemory& memory, int rounds_to_win_setting);

// A side needs one more round to win the match (the music's final-round switch). With no target,
// whether either side's fighter has won a round of its own (1 to 8); else whether a host round
// count has reached the target less one. False outside a two-fighter battle.
bool final_round_reached(const kelprun::GuestMemory& memory, int rounds_to_win_setting);

}  // namespace talvok
