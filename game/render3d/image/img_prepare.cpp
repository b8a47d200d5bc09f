// Preparation: a video-memory copy of the picture and palette (slot 2) and the texture
// commands compiled once into a slot-1 list that binds reach by CALL.
#include "render3d/image/img_bind.h"
#include "render3d/image/img_picture.h"
#include "render3d/image/img_slots.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

// Two header pointers, padded so that the copied data keeps its 16-byte alignment.
constexpr uint32_t kVideoHead = 16;
// The extra word holds the return command that ends the list, since binds enter it by CALL.
constexpr uint32_t kListWords = kImgTextureWords + 1;
// On the PSP this address bit selects the uncached view of memory.
constexpr uintptr_t kUncached = 0x40000000u;

uint32_t align16(uint32_t value) { return (value + 15u) & ~15u; }

// An uncached address was written straight to memory, so only a cached block needs the write-back
// before the GE reads it.
void write_back(const void* block) {
  if ((reinterpret_cast<uintptr_t>(block) & kUncached) == 0) sceKernelDcacheWritebackAll();
}

// The source's table must already hold absolute addresses. Each still points into the source after
// the memcpy, so moving it by the distance between the blocks makes it point into the copy.
ImgPictureHeader* copy_into(uint8_t* to, const ImgPictureHeader* from) {
  memcpy(to, from, from->total_size);
  auto* copy = reinterpret_cast<ImgPictureHeader*>(to);
  img_table_move(copy, static_cast<int32_t>(to - reinterpret_cast<const uint8_t*>(from)));
  return copy;
}

bool make_video_copy(ImgTexture* image) {
  // The picture's size is rounded up so that the palette behind it starts on 16 bytes too: 100
  // bytes become 112.
  const uint32_t picture_bytes = align16(image->picture->total_size);
  const uint32_t palette_bytes = image->palette != nullptr ? image->palette->total_size : 0;
  auto* video = static_cast<uint8_t*>(img_alloc(kImgSlotVideo, kVideoHead + picture_bytes + palette_bytes));
  if (video == nullptr) return false;
  auto** kept = reinterpret_cast<ImgPictureHeader**>(video);
  kept[0] = copy_into(video + kVideoHead, image->picture);
  kept[1] = image->palette != nullptr ? copy_into(video + kVideoHead + picture_bytes, image->palette)
                                      : nullptr;
  image->video = video;
  write_back(video);
  return true;
}

bool compile(ImgTexture* image) {
  auto* list = static_cast<uint32_t*>(img_alloc(kImgSlotPictures, kListWords * 4));
  if (list == nullptr) return false;
  GeListWriter w;
  ge_list_begin(&w, list, kListWords);
  img_write_texture(image, &w, false);
  ge_list_return(&w);
  image->list = list;
  write_back(list);
  return true;
}

}  // namespace

extern "C" {

// The video copy is made before the list is compiled, because ImgUnprepare with mode 2 also frees
// the list. Mode 2 alone therefore leaves the image without a list, and an animated image gets
// none in either mode.
int ImgPrepare(ImgTexture* image, int mode) {
  if (image == nullptr || image->picture == nullptr) return 0;
  if ((mode & 2) != 0) {
    ImgUnprepare(image, 2);
    if (!make_video_copy(image)) return 0;
  }
  if ((mode & 1) != 0 && (image->flags & kImgAnimated) == 0) {
    ImgUnprepare(image, 1);
    if (!compile(image)) return 0;
  }
  return 1;
}

// Either mode drops the list; the video copy goes with bit 2 alone. Clearing the pointers keeps a
// second call from freeing a block twice.
void ImgUnprepare(ImgTexture* image, int mode) {
  if ((mode & 3) == 0) return;
  img_free(kImgSlotPictures, image->list);
  image->list = nullptr;
  if ((mode & 2) == 0) return;
  img_free(kImgSlotVideo, image->video);
  image->video = nullptr;
}

}
