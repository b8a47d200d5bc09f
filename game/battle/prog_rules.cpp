#include "battle/prog_rules.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"

ProgRuleRecord GameProgRule;

namespace {

constexpr int32_t kTournamentMode = 3;

// A tournament entry's computer flag: 1 computer-controlled or empty, 0 a human's.
struct Mode3EntryHead {
  int32_t index;
  uint8_t row[16];
  int32_t computer;
};
static_assert(__builtin_offsetof(Mode3EntryHead, computer) == 20);

bool computer_entry(int32_t player) {
  const uint32_t address = GamePlayerEntries.entries[player].tournament;
  return address != 0 && reinterpret_cast<const Mode3EntryHead*>(address)->computer != 0;
}

}  // namespace

extern "C" {

int32_t ProgRuleTestBit(int32_t n) {
  if (n < 0 || n > 63) return 0;
  return static_cast<int32_t>((GameProgRule.row_bits[n / 32] >> (n % 32)) & 1u);
}

int32_t ProgMode3Query(int32_t) {
  if (GameBattle.game_mode != kTournamentMode) return 0;
  return computer_entry(0) && computer_entry(1) ? 1 : 0;
}

void ProgRuleSetBits(uint32_t low, uint32_t high) {
  GameProgRule.row_bits[0] = low;
  GameProgRule.row_bits[1] = high;
}

}  // extern "C"
