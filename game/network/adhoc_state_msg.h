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

// The throw-outcome record (kind 4): the thrower's and the thrown fighter's players, their
// actions and the thrower's position and facing.
struct AdhocThrowRecord {
  int32_t thrower;
  int32_t thrown;
  int32_t connect_action;
  int32_t linked_action;
  float position[3];
  int32_t facing;
};
static_assert(sizeof(AdhocThrowRecord) == 32);

// The event-start record (kind 5): the event kind and its two fighters' slots, the rest zero.
struct AdhocEventRecord {
  int8_t kind;
  int8_t first;
  int8_t second;
  uint8_t rest[9];
};
static_assert(sizeof(AdhocEventRecord) == 12);

// 1 when a battle-state message of kind 0-7 is pending.
int32_t AdhocHasStateKind(int32_t kind);
// 1 when a message of the kind from the player (0-3) was pending: it is copied to out (kind 0:
// 8 bytes, 1: 48, 2: 16, 3: 16, 7: 64) and taken.
int32_t AdhocTakeStateMsg(int32_t player, void* out, int32_t kind);
// Sends the 48-byte vitals record (kind 1) of the player's fighter; 1 when sent.
int32_t AdhocSendStateMsg1(int32_t player, const void* record);
// Sends the 64-byte held-fighter record (kind 7) under the player to every peer.
void BattleStateMsg(int32_t player, const void* record);
void AdhocSendStateMsg3(int32_t player, const AdhocActionRecord* record);
void AdhocSendStateMsg2(int32_t player, const AdhocPositionRecord* record);
void AdhocSendStateMsg4(const AdhocThrowRecord* record);
// 1 when a throw-outcome message naming the player (as thrower or thrown) was waiting; it is
// taken into the record.
int32_t AdhocTakeStateMsg4(int32_t player, AdhocThrowRecord* record);
// 1 when an event-start message of the player was waiting; it is taken into the record.
int32_t AdhocTakeStateMsg5(int32_t player, AdhocEventRecord* record);
// The press log of a rush (kind 6): the count and the 60 recorded words.
void AdhocSendStateMsg6(int32_t count, const uint32_t* words);
// 1 when a press log was waiting; it is taken.
int32_t AdhocTakeStateMsg6(int32_t* count, uint32_t* words);
void AdhocClearStateMsg6(void);

SDK_EXTERN_C_END
