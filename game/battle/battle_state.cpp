#include "battle/battle_state.h"

#include "core/spine/game_records.h"
#include "core/base/pin.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

GAME_PIN(BATTLE_STATE) BattleState GameBattle;
GAME_PIN(SYS_FLAG_BLOCK) SysFlagBlock GameSysFlags;

namespace {

constexpr uint32_t kOptionNoFreshFlag = 0x4;  // game state word +12
constexpr uint32_t kGameStateOptionWord = 12 / 4;

}  // namespace

extern "C" {

void BtlClearState(void) {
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
  return bit < kSysFlagBits ? (GameSysFlags.bytes[bit >> 3] >> (bit & 7)) & 1 : 0;
}

void BtlSetSysFlag(uint32_t bit) {
  if (bit < kSysFlagBits) GameSysFlags.bytes[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}

void BtlClearSysFlag(uint32_t bit) {
  if (bit < kSysFlagBits) GameSysFlags.bytes[bit >> 3] &= static_cast<uint8_t>(~(1u << (bit & 7)));
}

// The fighter tables do not exist yet, so no fighter can be in hit-stop.
int BtlAnyHitStop(void) { return 0; }

// The fighter's own step of time stands for its motion's rate until the motion step lands.
float BtlMotionRate(const FighterObject* fighter) { return fighter != nullptr ? fighter->time_step : 1.0f; }

int32_t ChrOwnerId(const FighterObject* fighter) { return fighter != nullptr ? fighter->slot + 100 : -1; }

}  // extern "C"
