// The battle state block and the system flag block.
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
// Bits first..first+count-1 (at most 32) as an integer, bit i from bit first+i; and written so.
uint32_t BtlGetSysBits(uint32_t first, uint32_t count);
void BtlSetSysBits(uint32_t first, uint32_t count, uint32_t value);
// 1 while any object of the four team lists is in hit-stop; 0 while the tables are not ready.
int BtlAnyHitStop(void);
// The id by which effects and their messages name a fighter: its slot + 100, -1 for none.
int32_t ChrOwnerId(const struct FighterObject* fighter);

SDK_EXTERN_C_END
