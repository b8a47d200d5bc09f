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
    "3000-3200:START,4000-4200:CROSS,5000-5200:CROSS,6000-6200:CROSS,7000-7200:CROSS,8000-9000:LEFT";

// The battle's mode word holds the battle and its round has run `ticks` ticks.
inline bool free_battle_under_way(const kelprun::GuestMemory& memory, int32_t ticks) {
  constexpr int32_t kBattleMode = 10;
  constexpr kelprun::u32 battle = TALVOK_GUEST_BATTLE_STATE;
  return static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, game_mode))) == kBattleMode &&
         static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, round_ticks))) >= ticks;
}

}  // namespace test_support
