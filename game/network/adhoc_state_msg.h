// The battle-state messages of wireless play that the fighters send and wait for.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct PtpConn;
struct PdpConn;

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

// The battle-state messages' store: cleared, its "param_semaphore" made (1 when made), and
// torn down (the semaphore deleted, then cleared).
void AdhocStateStoreClear(void);
int32_t AdhocStateStoreOpen(void);
void AdhocStateStoreTerm(void);

// Per frame: in a several-console game with every link ready, the fighters' state sent (1);
// otherwise the step's periods restart (0).
int32_t AdhocStateSyncEntry(void);
void AdhocStateSyncStep(void);

// The receive path: a message (8-byte header and its kind's payload) about the player; 1 kept.
int32_t AdhocStoreStateMsg(int32_t own_index, int32_t player, const uint8_t* message, int32_t kind);
// The channel-2 handlers of the streams and the datagrams: a frame other than the header and
// its kind's payload, a kind over 7 or a kind 4 naming a player outside 0-3 is dropped.
void AdhocOnStateStream(const uint8_t* payload, int32_t length, struct PtpConn* conn);
void AdhocOnStateDatagram(const uint8_t* payload, int32_t length, struct PdpConn* conn);

// 1 when a battle-state message of kind 0-7 is pending.
int32_t AdhocHasStateKind(int32_t kind);
// 1 while a message of the kind about the player (0-3, or -1 any) waits.
int32_t AdhocHasStateMsg(int32_t player, int32_t kind);
// 1 when a message of the kind from the player (0-3) was pending: it is copied to out (kind 0:
// the 8-byte header, 1: 48 bytes, 2: 16, 3: 16, 7: 48) and taken.
int32_t AdhocTakeStateMsg(int32_t player, void* out, int32_t kind);
// Kind 5 or 6: the message dropped for every player.
void AdhocClearStateMsg(int32_t kind);

// The senders answer 1 when the message was queued on every link, 0 when refused.
// The 48-byte vitals record (kind 1) of the player's fighter.
int32_t AdhocSendStateMsg1(int32_t player, const void* record);
int32_t AdhocSendStateMsg2(int32_t player, const AdhocPositionRecord* record);
int32_t AdhocSendStateMsg3(int32_t player, const AdhocActionRecord* record);
// At most one a frame; both players must be 0-3. On the air the players are its first two bytes.
int32_t AdhocSendStateMsg4(const AdhocThrowRecord* record);
int32_t AdhocSendStateMsg5(const AdhocEventRecord* record);
// The press log of a rush (kind 6): the count and the 60 recorded words.
int32_t AdhocSendStateMsg6(int32_t count, const uint32_t* words);
// The 48-byte held-fighter record (kind 7) under the player to every peer.
int32_t BattleStateMsg(int32_t player, const void* record);

// 1 when a throw-outcome message naming the player (as thrower or thrown) was waiting; it is
// taken into the record.
int32_t AdhocTakeStateMsg4(int32_t player, AdhocThrowRecord* record);
// 1 when an event-start message was waiting (whichever player asks); it is taken into the record.
int32_t AdhocTakeStateMsg5(int32_t player, AdhocEventRecord* record);
// 1 when a press log was waiting; it is taken.
int32_t AdhocTakeStateMsg6(int32_t* count, uint32_t* words);
void AdhocClearStateMsg6(void);

SDK_EXTERN_C_END
