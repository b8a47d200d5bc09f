#include "battle/battle_stats.h"

#include "battle/battle_state.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"

namespace {

constexpr int32_t kCountLimit = 9999;
constexpr int32_t kCountingBattle = 6;
constexpr uint32_t kStartButton = 0x8;

// One more, kept within 0..9999: a saved record read back out of range comes back into it.
void bump(uint32_t& counter) {
  const int32_t value = static_cast<int32_t>(counter);
  if (value < 0) {
    counter = 0;
  } else if (value >= kCountLimit) {
    counter = kCountLimit;
  } else {
    counter = static_cast<uint32_t>(value + 1);
  }
}

void bump_character(int32_t character) {
  // The record holds 84 character counters; higher ids would land on the sub-mode counters.
  if (character > 0 && character < kCountedCharacters) bump(GameOptions.character_plays[character]);
}

}  // namespace

extern "C" {

void BtlCountA(void) { bump(GameOptions.battle_count_a); }
void BtlCountB(void) { bump(GameOptions.battle_count_b); }
void BtlCountC(void) { bump(GameOptions.battle_count_c); }

void BtlCountPlays(int32_t character_a, int32_t character_b) {
  if (GameBattle.battle_counter != kCountingBattle) return;
  bump(GameOptions.play_total);
  const int32_t sub_mode = GameBattle.game_sub_mode;
  if (sub_mode >= 0 && sub_mode < kCountedSubModes) bump(GameOptions.sub_mode_plays[sub_mode]);
  bump_character(character_a);
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) == 0) bump_character(character_b);
}

int32_t BtlFirstStartPad(void) {
  for (int32_t pad = 0; pad < 4; ++pad) {
    if ((GamePads.records[pad].pressed & kStartButton) != 0) return pad;
  }
  return 0;
}

}  // extern "C"
