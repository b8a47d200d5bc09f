// The battle-state messages of wireless play that the fighters send and wait for.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The action record (16 bytes): action, detail word, flag byte at +8, character state byte at +12.
struct AdhocActionRecord {
  int32_t action;
  int32_t detail;
  uint8_t flag;
  uint8_t reserved_9[3];
  uint8_t state[4];
};
static_assert(sizeof(AdhocActionRecord) == 16);

// The position record: three floats and the facing word.
struct AdhocPositionRecord {
  float position[3];
  int32_t facing;
};
static_assert(sizeof(AdhocPositionRecord) == 16);

// 1 when a battle-state message of kind 0-7 is pending.
int32_t AdhocHasStateKind(int32_t kind);
void AdhocSendStateMsg3(int32_t player, const AdhocActionRecord* record);
void AdhocSendStateMsg2(int32_t player, const AdhocPositionRecord* record);

SDK_EXTERN_C_END
