// The battle-state records that wireless play exchanges for the fighters: the links and the
// held fighter; the action and position records are the network's own.
#pragma once

#include <stdint.h>

#include "network/adhoc_state_msg.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The link record (kind 0): the mirror flag at byte 2, then the players (signed, -1 none) of
// the target, the hit link, the hold link, the grab link and the holder.
typedef struct BtlLinkRecord {
  uint8_t kind;
  uint8_t player;
  uint8_t mirrored;
  int8_t links[5];
} BtlLinkRecord;
static_assert(sizeof(BtlLinkRecord) == 8);

// The held fighter's state as its holder's console sees it (kind 7).
typedef struct BtlHeldRecord {
  uint32_t reaction_word;  // +548 of the held fighter, only with its bit 0x80000
  float motion[6];         // +1376, +1372, +1352, +1348, +1340, +1356 with that bit
  float position[3];       // +28
  int32_t facing;          // +40
  uint32_t holder_attack;  // +44: +572 of the holder
  uint8_t rest[16];
} BtlHeldRecord;
static_assert(sizeof(BtlHeldRecord) == 64);
static_assert(__builtin_offsetof(BtlHeldRecord, position) == 28);
static_assert(__builtin_offsetof(BtlHeldRecord, holder_attack) == 44);

// The held fighter's record as the holder sends it.
void ChrBuildHeldRecord(const FighterObject* held, const FighterObject* holder, BtlHeldRecord* out);
// Every object held by this console's fighter has its record sent under its own player.
void BtlSendHeldFighters(void);

// Each applies one received record to the fighter when the rules let it, 1 when applied.
// Records with a non-finite float or a player outside 0-3 are dropped.
int32_t ChrNetTakeLinks(FighterObject* fighter, const BtlLinkRecord* record);
// The action's answer: -1 rejected, 1 taken without a request, 2 requested.
int32_t ChrNetTakeAction(FighterObject* fighter, const AdhocActionRecord* record);
// `taken` is the action's answer (2 with request 18 puts the fighter on the ground).
int32_t ChrNetTakePosition(FighterObject* fighter, const AdhocPositionRecord* record, int32_t taken);
int32_t ChrNetTakeHeld(FighterObject* fighter, const BtlHeldRecord* record);

// The receive side: each takes the fighter's player's pending message of its kind and applies it.
int32_t ChrNetApplyLinks(FighterObject* fighter);
int32_t ChrNetApplyAction(FighterObject* fighter);
int32_t ChrNetApplyState(FighterObject* fighter);

SDK_EXTERN_C_END
