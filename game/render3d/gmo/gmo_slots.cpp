#include "render3d/gmo/gmo_slots.h"

#include "render3d/gmo/gmo_model.h"
#include "sdk/memory.h"
#include "sdk/string.h"

namespace {

void* library_alloc(uint32_t size) { return memalign(16, size); }
void library_free(void* block) { free(block); }
void* no_video_alloc(uint32_t) { return nullptr; }
void no_video_free(void*) {}

struct GmoAllocPair {
  GmoAllocFn alloc;
  GmoFreeFn release;
};

GmoAllocPair GmoSlots[3] = {{library_alloc, library_free},
                            {library_alloc, library_free},
                            {no_video_alloc, no_video_free}};

void set_slot(GmoSlot slot, GmoAllocFn alloc, GmoFreeFn release) {
  const bool video = slot == kGmoSlotVideo;
  GmoSlots[slot].alloc = alloc != nullptr ? alloc : video ? no_video_alloc : library_alloc;
  GmoSlots[slot].release = release != nullptr ? release : video ? no_video_free : library_free;
}

}  // namespace

void* gmo_alloc(GmoSlot slot, uint32_t size) { return GmoSlots[slot].alloc(size); }

void* gmo_alloc_zero(uint32_t size) {
  void* block = gmo_alloc(kGmoSlotRecords, size);
  if (block != nullptr) memset(block, 0, size);
  return block;
}

void gmo_free(GmoSlot slot, void* block) {
  if (block != nullptr) GmoSlots[slot].release(block);
}

extern "C" {

void GmoSetAllocator(GmoAllocFn alloc, GmoFreeFn release) {
  set_slot(kGmoSlotRecords, alloc, release);
  set_slot(kGmoSlotLists, alloc, release);
}

void GmoSetListAllocator(GmoAllocFn alloc, GmoFreeFn release) { set_slot(kGmoSlotLists, alloc, release); }

void GmoSetVideoAllocator(GmoAllocFn alloc, GmoFreeFn release) { set_slot(kGmoSlotVideo, alloc, release); }

}
