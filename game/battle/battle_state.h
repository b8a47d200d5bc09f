// The battle state block, the system flag block and the battle-phase task.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum { kSysFlagBits = 1408 };

// Bit n is bit (n & 7) of byte n >> 3.
struct SysFlagBlock {
  uint8_t bytes[kSysFlagBits / 8];
};
static_assert(sizeof(SysFlagBlock) == 176);

extern BattleState GameBattle;
extern SysFlagBlock GameSysFlags;

void BtlClearState(void);
void BattleSideFlagsSetBit7(void);
void BattleSideFlagsClearBit7(void);
// Bits at or beyond 1408 read 0 and are not written.
int BtlTestSysFlag(uint32_t bit);
void BtlSetSysFlag(uint32_t bit);
void BtlClearSysFlag(uint32_t bit);
// 1 while any fighter of the team lists is in hit-stop; 0 while no team lists are set up.
int BtlAnyHitStop(void);
// The playback rate of the fighter's motion: 1.0 normal, 0 while it stands still.
float BtlMotionRate(const struct FighterObject* fighter);
// The id by which effects and their messages name a fighter: its slot + 100, -1 for none.
int32_t ChrOwnerId(const struct FighterObject* fighter);

// The battle-phase task on list 2; in phase 4 (leaving network play) a battle-phase message
// ends a main-loop run when MainState is 6.
int BtlPhaseTaskStart(void);
int BtlPhaseTaskHandler(void* work, uint32_t message);

SDK_EXTERN_C_END
