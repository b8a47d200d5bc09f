/*
 * Holds the process's one SmartAiState and answers what the hooks share: the tick scale, the game
 * mode and the tier in use. A forced tier wins over both the setting and the mode.
 */
#include "brain/smart_ai_state.h"

#include <algorithm>

#include "kelprun/guest_memory.h"
#include "talvok/determinism/determinism.h"
#include "talvok_guest_addresses.h"

namespace talvok {

SmartAiState& smart_ai_state() {
  static SmartAiState state;
  return state;
}

kelprun::i32 ai_tick_scale() { return sixty_hz_active() ? 2 : 1; }

kelprun::i32 shown_tier(const SmartAiState& s) { return s.forced_tier >= 0 ? s.forced_tier : s.tier; }

bool game_mode_word_is(const kelprun::GuestMemory& memory, kelprun::u32 mode) {
  return memory.in_range(TALVOK_GUEST_GAME_MODE_WORD, 4) && memory.load32(TALVOK_GUEST_GAME_MODE_WORD) == mode;
}

kelprun::i32 tier_in_use(const SmartAiState& s, const kelprun::GuestMemory& memory) {
  constexpr kelprun::u32 kTrainingMode = 8;
  if (s.forced_tier >= 0) return s.forced_tier;
  if (game_mode_word_is(memory, kTrainingMode)) {
    // The training dummy plays at tier 4 or above: a setting of 2 gives 4, while 6 stays 6.
    return s.dummy_mode == 0 ? 0 : std::max(s.tier, 4);
  }
  return s.tier;
}

}  // namespace talvok
