// The object slot table: the battle's twelve objects by slot, slots 0 and 1 the sides and
// 2 and 3 their tag partners; and the lookups the camera makes over it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kObjectSlots = 12 };

struct ObjectSlot {
  uint8_t in_use;
  uint8_t pad_1[3];
  FighterObject* object;
};
static_assert(sizeof(ObjectSlot) == 8);

// The table at its fixed guest address.
ObjectSlot* ChrSlotTable(void);
// The object in a slot in use; null for an empty slot or one outside 0-11.
FighterObject* ChrSlotObject(int32_t slot);
// The first object in slot order whose player index is `player`; null for a negative one.
FighterObject* ChrGetByPlayer(int32_t player);
// Whether the object's action is neither of the two out-of-play actions (false for null).
int ChrInPlay(const FighterObject* object);

SDK_EXTERN_C_END
