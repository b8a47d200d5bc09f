// The 14 listener slots through which effect events reach the battle's listener scripts:
// each a registered id and the work area of its task, whose handler is called directly.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kEftListenerSlots = 14 };

struct EftListenerSlot {
  int32_t id;  // -1 free
  void* work;
};
static_assert(sizeof(EftListenerSlot) == 8);

// The last free slot takes (id, work); returns 1. A registered id or a full table stops the
// game naming the id.
int EftSetModelSlot(int32_t id, void* work);
// The last slot of the id becomes free; an id not registered stops the game naming it.
void EftSlotRemove(int32_t id);
void EftSlotsClear(void);
// The handler of every slot of the id, in slot order; the last result, -1 when none ran.
int EftSlotSend(int32_t id, uint32_t message);
// The same for every used slot.
int EftSlotBroadcast(uint32_t message);
// The kill message to the id's listeners with the kill id set to it and the kill code -1.
int EftSlotKill(int32_t id);

SDK_EXTERN_C_END
