#include "battle/prog_rules.h"

#include "battle/battle_state.h"

namespace {

constexpr int32_t kGameModeContest = 3;

}  // namespace

ProgRuleRecord GameProgRule;

extern "C" {

int32_t ProgRuleTestBit(int32_t n) {
  if (n < 0 || n > 63) return 0;
  return static_cast<int32_t>((GameProgRule.row_bits[n / 32] >> (n % 32)) & 1u);
}

void ProgRuleSetBits(uint32_t low, uint32_t high) {
  GameProgRule.row_bits[0] = low;
  GameProgRule.row_bits[1] = high;
}

int32_t ProgMode3Query(int32_t) {
  if (GameBattle.game_mode != kGameModeContest) return 0;
  return GameProgRule.entry_computer[0] != 0 && GameProgRule.entry_computer[1] != 0 ? 1 : 0;
}

void ProgSetEntryComputer(int32_t side, int32_t computer) {
  if (side == 0 || side == 1) GameProgRule.entry_computer[side] = computer;
}

}  // extern "C"
