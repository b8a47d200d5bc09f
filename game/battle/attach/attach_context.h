// What every attachment evaluation carries: the slot and material under test, the fighters
// of the exchange and the hit that started it; and the tests on it shared by the sums,
// triggers and on-hit effects.
#pragma once

#include <stdint.h>

#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_tables.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/player_entry.h"

SDK_EXTERN_C_BEGIN

typedef struct AttachEvalContext {
  AttachEquipment* equipment;    // +0: the owning player's slots
  AttachSlot* slot;              // +4
  const AttachMaterial* material;// +8
  FighterObject* owner;          // +12
  FighterObject* other;          // +16: the opponent in the exchange, or none
  int32_t word;                  // +20: the owner's player in channel sums, else the caller's word
  uint32_t reaction;             // +24: bit 0x8000000 throw, 0x10000000 grab
  const void* hit_record;        // +28: a shot copy; its +52 names the attacker
  int32_t extra;                 // +32
  int32_t event_p, event_q;      // +36, +40
} AttachEvalContext;

// Condition flags of material +56.
enum { kAttachTrigger = 0x800000, kAttachStatus = 0x1000000, kAttachEventBits = 0x3FFF0 };
// Effect flags of material +20.
enum { kAttachOnHit = 0x1000000, kAttachOnce = 0x800000, kAttachProperty = 0x400000 };

// A companion or partner object answers for its owner; none for none.
FighterObject* AttachOwnerOf(FighterObject* fighter);
int32_t AttachIsSubObject(const FighterObject* fighter);
// 1 while status word A lacks 0x80000.
int32_t AttachMainStanding(const FighterObject* fighter);
PlayerEntry* AttachPlayerEntry(int32_t player);
int32_t AttachCheckConditions(const AttachEvalContext* context, int32_t mode);
int32_t AttachCheckRoster(const PlayerEntry* entry, int32_t player, const uint16_t* block);
int32_t AttachIsOpponent(int32_t a, int32_t self, int32_t team);
int32_t AttachCheckEvent(const AttachEvalContext* context, int32_t mode);
int32_t AttachHasEventCondition(const FighterObject* fighter, const AttachEvalContext* context);
int32_t AttachSideHasFlags(FighterObject* fighter, uint32_t bits);
int32_t AttachSideGuarded(FighterObject* fighter);
int32_t AttachSideEngaged(FighterObject* fighter);
int32_t AttachSideBehind(FighterObject* owner, const FighterObject* other, const void* hit_record);
int32_t AttachBaseCharId(int32_t id);

SDK_EXTERN_C_END
