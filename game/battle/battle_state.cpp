/*
 * Holds the battle's global records and the small accessors for their bits. BtlClearState zeroes
 * the battle record and then puts back the few values that must not start at zero; the system
 * flags and the other pinned words lie outside that record and keep their contents. The multi-bit
 * calls go through the single-bit ones, so the range test there covers both.
 */
#include "battle/battle_state.h"

#include "battle/four_player_countdown.h"
#include "battle/goal_events.h"

#include "core/spine/game_records.h"
#include "core/base/pin.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

GAME_PIN(BATTLE_STATE) BattleState GameBattle;
GAME_PIN(SYS_FLAG_BLOCK) SysFlagBlock GameSysFlags;
// The battle's small records at fixed addresses, here so that every image holds them.
GAME_PIN(GOAL_EVENT_WORD) int32_t GoalEventWord;
GAME_PIN(FOUR_PLAYER_COUNTDOWN) int32_t BtlFourPlayerCountdown;

namespace {

constexpr uint32_t kOptionNoFreshFlag = 0x4;  // game state word +12
constexpr uint32_t kGameStateOptionWord = 12 / 4;

}  // namespace

extern "C" {

void BtlClearState(void) {
  // Has to come first, since the start mark and the flags set below lie in the same record.
  memset(&GameBattle, 0, sizeof GameBattle);
  GameBattle.start_mark = 1;
  if ((GameState.words[kGameStateOptionWord] & kOptionNoFreshFlag) == 0) {
    GameBattle.round_flags |= kRoundFlagFreshBattle;
  }
  BattleSideFlagsSetBit7();
}

void BattleSideFlagsSetBit7(void) { GameBattle.side_flags |= kSideFlagBit7; }

void BattleSideFlagsClearBit7(void) { GameBattle.side_flags &= ~uint32_t{kSideFlagBit7}; }

int BtlTestSysFlag(uint32_t bit) {
  // Bit 13, for example, is in byte 13 >> 3 = 1 at position 13 & 7 = 5.
  return bit < kSysFlagBits ? (GameSysFlags.bytes[bit >> 3] >> (bit & 7)) & 1 : 0;
}

void BtlSetSysFlag(uint32_t bit) {
  if (bit < kSysFlagBits) GameSysFlags.bytes[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}

void BtlClearSysFlag(uint32_t bit) {
  if (bit < kSysFlagBits) GameSysFlags.bytes[bit >> 3] &= static_cast<uint8_t>(~(1u << (bit & 7)));
}

uint32_t BtlGetSysBits(uint32_t first, uint32_t count) {
  uint32_t value = 0;
  // first = 6 with count = 4 reads bits 6 to 9, across a byte border, into result bits 0 to 3. The
  // cap of 32 keeps the shift by i defined.
  for (uint32_t i = 0; i < count && i < 32; ++i) value |= static_cast<uint32_t>(BtlTestSysFlag(first + i)) << i;
  return value;
}

void BtlSetSysBits(uint32_t first, uint32_t count, uint32_t value) {
  for (uint32_t i = 0; i < count && i < 32; ++i) {
    if (((value >> i) & 1) != 0) {
      BtlSetSysFlag(first + i);
    } else {
      BtlClearSysFlag(first + i);
    }
  }
}

int32_t ChrOwnerId(const FighterObject* fighter) { return fighter != nullptr ? fighter->slot + 100 : -1; }

}  // extern "C"
