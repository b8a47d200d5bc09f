#include "render3d/image/img_slots.h"

#include "render3d/image/img_texture.h"
#include "sdk/memory.h"

namespace {

void* library_alloc(uint32_t size) { return memalign(16, size); }
void library_free(void* block) { free(block); }
void* no_video_alloc(uint32_t) { return nullptr; }
void no_video_free(void*) {}

struct ImgAllocPair {
  ImgAllocFn alloc;
  ImgFreeFn release;
};

ImgAllocPair ImgSlots[3] = {{library_alloc, library_free},
                            {library_alloc, library_free},
                            {no_video_alloc, no_video_free}};

void set_slot(ImgSlot slot, ImgAllocFn alloc, ImgFreeFn release) {
  const bool video = slot == kImgSlotVideo;
  ImgSlots[slot].alloc = alloc != nullptr ? alloc : video ? no_video_alloc : library_alloc;
  ImgSlots[slot].release = release != nullptr ? release : video ? no_video_free : library_free;
}

}  // namespace

void* img_alloc(ImgSlot slot, uint32_t size) { return ImgSlots[slot].alloc(size); }

void img_free(ImgSlot slot, void* block) {
  if (block != nullptr) ImgSlots[slot].release(block);
}

extern "C" {

void ImgSetAllocators(ImgAllocFn alloc, ImgFreeFn release) {
  set_slot(kImgSlotObjects, alloc, release);
  set_slot(kImgSlotPictures, alloc, release);
}

void ImgSetAllocator(ImgAllocFn alloc, ImgFreeFn release) {
  set_slot(kImgSlotPictures, alloc, release);
}

void ImgSetVideoAllocator(ImgAllocFn alloc, ImgFreeFn release) {
  set_slot(kImgSlotVideo, alloc, release);
}

}
