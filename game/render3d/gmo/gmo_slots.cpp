/*
 * Routes the model library's allocations through one shared table of slots. Each call names its
 * slot, and a block must be freed through the slot it came from.
 */
#include "render3d/gmo/gmo_slots.h"

#include "render3d/gmo/gmo_model.h"
#include "render3d/slots/alloc_slots.h"
#include "sdk/string.h"

namespace {

AllocSlots GmoSlots;

}  // namespace

void* gmo_alloc(GmoSlot slot, uint32_t size) { return GmoSlots.alloc(slot, size); }

void* gmo_alloc_zero(uint32_t size) {
  void* block = gmo_alloc(kGmoSlotRecords, size);
  if (block != nullptr) memset(block, 0, size);
  return block;
}

void gmo_free(GmoSlot slot, void* block) { GmoSlots.release(slot, block); }

extern "C" {

// Sets slot 1 as well, so a separate list allocator has to be given after this call or it is
// replaced.
void GmoSetAllocator(GmoAllocFn alloc, GmoFreeFn release) {
  GmoSlots.set(kGmoSlotRecords, alloc, release);
  GmoSlots.set(kGmoSlotLists, alloc, release);
}

void GmoSetListAllocator(GmoAllocFn alloc, GmoFreeFn release) { GmoSlots.set(kGmoSlotLists, alloc, release); }

void GmoSetVideoAllocator(GmoAllocFn alloc, GmoFreeFn release) { GmoSlots.set(kGmoSlotVideo, alloc, release); }

int GmoAddArena(int slot, uint32_t bytes, uint32_t alignment) {
  return slot >= 0 && slot < AllocSlots::kSlots && GmoSlots.add_arena(slot, bytes, alignment) ? 1 : 0;
}

}
