// The built-in disc's demo played by an input script into a free battle (START, the first
// mode, character and stage, READY), and the test that its round is under way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelprun/guest_memory.h"
#include "shared/battle_state.h"
#include "talvok_guest_addresses.h"

namespace test_support {

inline constexpr const char* kFreeBattleScript =
    "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-9700:LEFT";

// The battle's mode word holds the battle and its round has run `ticks` ticks.
inline bool free_battle_under_way(const kelprun::GuestMemory& memory, int32_t ticks) {
  constexpr int32_t kBattleMode = 10;
  constexpr kelprun::u32 battle = TALVOK_GUEST_BATTLE_STATE;
  return static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, game_mode))) == kBattleMode &&
         static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, round_ticks))) >= ticks;
}

}  // namespace test_support
