#include "ui2d/tex_packs.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "files/tex_dict.h"
#include "files/tex_slots.h"
#include "render3d/image/img_texture.h"
#include "sdk/gu.h"
#include "sdk/string.h"

GAME_PIN(TEX_PACK_SLOTS) TexSlot GameTexPacks[kTexPackSlots];

namespace {

constexpr int kPrepareCommands = 1;  // compiled commands over the picture in the main heap

// The last bound image id; valid only inside one flush pass.
struct TexBindCache {
  bool valid;
  int32_t id;
};
TexBindCache GameTexBind;

TexSlot* find_slot(uint32_t id) {
  for (TexSlot& slot : GameTexPacks) {
    if (slot.images != nullptr && slot.id == id) return &slot;
  }
  return nullptr;
}

TexSlot* slot_of(int32_t image_id) {
  if (image_id < 0) return nullptr;
  return find_slot(static_cast<uint32_t>(image_id) >> 16);
}

}  // namespace

extern "C" {

int TexRegisterPack(uint32_t id, TexDict* pack, TexImage* images, int32_t count) {
  if (images == nullptr || find_slot(id & 0xFFFF) != nullptr) return -1;
  for (uint32_t i = 0; i < kTexPackSlots; ++i) {
    TexSlot& slot = GameTexPacks[i];
    if (slot.images != nullptr) continue;
    slot.id = static_cast<uint16_t>(id);
    slot.count = count;
    slot.images = images;
    slot.pack = pack;
    return static_cast<int>(i);
  }
  return 0;
}

void TexClearImages(uint32_t id) {
  TexSlot* slot = find_slot(id & 0xFFFF);
  if (slot == nullptr) return;
  HeapFree(&MainHeap, slot->images);
  memset(slot, 0, sizeof *slot);
}

TexImage* TexFindImage(int32_t image_id) {
  TexSlot* slot = slot_of(image_id);
  const int32_t index = image_id & 0xFFFF;
  if (slot == nullptr || index >= slot->count) return nullptr;
  return &slot->images[index];
}

ImgTexture* TexImageData(int32_t image_id) {
  TexSlot* slot = slot_of(image_id);
  if (slot == nullptr) return nullptr;
  const TexDictItem* item = TexDictEntry(slot->pack, image_id & 0xFFFF);
  return item != nullptr ? item->texture : nullptr;
}

void TexBind(int32_t image_id) {
  TexBindCache& cache = GameTexBind;
  if (cache.valid && cache.id == image_id) return;
  cache.valid = true;
  cache.id = image_id;
  ImgTexture* texture = TexFindImage(image_id) != nullptr ? TexImageData(image_id) : nullptr;
  if (texture == nullptr) {
    gu_disable(GU_TEXTURE_2D);
    return;
  }
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGBA);
  gu_enable(GU_TEXTURE_2D);
  ImgBindTexture(texture);
}

void TexBindForget(void) { GameTexBind.valid = false; }

int TexCreatePicture(uint32_t width, uint32_t height, uint32_t flags, void** out) {
  out[0] = out[1] = nullptr;
  auto* record = static_cast<TexImage*>(HeapAlloc(&MainHeap, kTexPictureBytes));
  if (record == nullptr) return -1;
  const int blank = TexCreateBlank(width, height, flags);
  if (blank < 0) {
    HeapFree(&MainHeap, record);
    return blank;
  }
  ImgTexture* texture = TexSlotTexture(nullptr, blank);
  ImgPrepare(texture, kPrepareCommands);
  memset(record, 0, kTexPictureBytes);
  record->width = static_cast<float>(width);
  record->height = static_cast<float>(height);
  record->half_width = record->width * 0.5f;
  record->half_height = record->height * 0.5f;
  out[0] = record;
  out[1] = texture;
  return blank;
}

}  // extern "C"
