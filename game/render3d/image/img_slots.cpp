/*
 * Keeps one allocator table for the whole image library and routes every allocation, release and
 * setting through it by slot number, so a block has to be released with the slot it was taken
 * from.
 */
#include "render3d/image/img_slots.h"

#include "render3d/image/img_texture.h"
#include "render3d/slots/alloc_slots.h"

namespace {

AllocSlots ImgSlots;

}  // namespace

void* img_alloc(ImgSlot slot, uint32_t size) { return ImgSlots.alloc(slot, size); }

void img_free(ImgSlot slot, void* block) { ImgSlots.release(slot, block); }

extern "C" {

// Slots 0 and 1 get the same pair; slot 2 keeps its own.
void ImgSetAllocators(ImgAllocFn alloc, ImgFreeFn release) {
  ImgSlots.set(kImgSlotObjects, alloc, release);
  ImgSlots.set(kImgSlotPictures, alloc, release);
}

void ImgSetAllocator(ImgAllocFn alloc, ImgFreeFn release) { ImgSlots.set(kImgSlotPictures, alloc, release); }

void ImgGetAllocator(ImgAllocFn* alloc, ImgFreeFn* release) { ImgSlots.get(kImgSlotPictures, alloc, release); }

void ImgSetVideoAllocator(ImgAllocFn alloc, ImgFreeFn release) { ImgSlots.set(kImgSlotVideo, alloc, release); }

// The range is tested first, so a bad number from the caller never reaches the table.
int ImgAddArena(int slot, uint32_t bytes, uint32_t alignment) {
  return slot >= 0 && slot < AllocSlots::kSlots && ImgSlots.add_arena(slot, bytes, alignment) ? 1 : 0;
}

}
