/*
 * Keeps a fixed table of texture packs and resolves an image id to a size record and a texture by
 * splitting it into a slot id (upper 16 bits) and a picture index (lower 16 bits). Loading builds
 * an array of size records from a dictionary, and registration hands both pointers to a free slot.
 * A slot counts as in use exactly while its images pointer is set, so lookup, registration and
 * release all test that field. Binding goes through a one-entry cache, which must be forgotten
 * once other code may have changed the GE's texture state.
 */
#include "ui2d/tex_packs.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "files/tex_dict.h"
#include "files/tex_slots.h"
#include "render3d/image/img_texture.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/fatal.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/system.h"

// Slot index and slot id are unrelated: with an empty table the pack of id 31 lands at index 0, so
// lookups scan for the id instead of indexing.
GAME_PIN(TEX_PACK_SLOTS) TexSlot GameTexPacks[kTexPackSlots];

namespace {

constexpr int kPrepareCommands = 1;  // compiled commands over the picture in the main heap
constexpr int kFrameBufferTextureHeight = 512;

struct TexStartupPack {
  const char* name;
  uint32_t id;
};
constexpr TexStartupPack kStartupPacks[] = {
    {"2d/game/0000", 31}, {"2d/game/1000", 30}, {"2d/game/2000", 32}, {"2d/game/3000", 33}, {"2d/cmn/0000", 1},
};

// The last bound image id; valid only inside one flush pass.
struct TexBindCache {
  // Kept apart from the id because every int32_t, including -1 and -2, can be passed to TexBind,
  // leaving no value free to mean "nothing bound".
  bool valid;
  int32_t id;
};
TexBindCache GameTexBind;

TexSlot* find_slot(uint32_t id) {
  for (TexSlot& slot : GameTexPacks) {
    // Freed slots are zeroed and so carry id 0; without the images test a lookup of id 0 would
    // match one of them.
    if (slot.images != nullptr && slot.id == id) return &slot;
  }
  return nullptr;
}

// Image id 0x001F0002 means slot id 31, picture 2. Negative ids are turned away before the shift,
// since -1 would otherwise look up slot id 0xFFFF.
TexSlot* slot_of(int32_t image_id) {
  if (image_id < 0) return nullptr;
  return find_slot(static_cast<uint32_t>(image_id) >> 16);
}

// Both pointers are used before the memset wipes them. An empty slot is left alone, so releasing
// the same slot twice does nothing the second time.
void release(TexSlot& slot) {
  if (slot.images == nullptr) return;
  HeapFree(&MainHeap, slot.images);
  if (slot.pack != nullptr) ResReleaseByData(slot.pack, kResTexDict, -1);
  memset(&slot, 0, sizeof slot);
}

// The displayed frame buffer, drawn unblended and without depth, as a clamped texture.
void bind_frame_buffer(void) {
  void* address = nullptr;
  int width = 0;
  int format = 0;
  gu_disable(GU_BLEND);
  gu_disable(GU_DEPTH_TEST);
  sceDisplayGetFrameBuf(&address, &width, &format, 0);
  gu_tex_scale(1.0f, 1.0f);
  gu_tex_offset(0.0f, 0.0f);
  gu_enable(GU_TEXTURE_2D);
  // The display's pixel formats have the same numbers as the GE's direct-colour texture formats,
  // so the value is passed on unconverted.
  gu_tex_mode(format, 0, 0);
  RendSetTexFunc(GU_TFX_MODULATE, GU_TCC_RGB);
  gu_tex_wrap(GU_CLAMP, GU_CLAMP);
  // The width reported is the buffer's line stride, so it serves as both the texture width and the
  // buffer width.
  gu_tex_image(address, width, kFrameBufferTextureHeight, width);
  gu_enable(GU_BLEND);
}

}  // namespace

extern "C" {

TexDict* TexLoadPack(const char* name, TexImage** images, int32_t* count) {
  *images = nullptr;
  *count = 0;
  TexDict* pack = TexDictLoad(name, kResKeep);
  if (pack == nullptr) return nullptr;
  const uint32_t n = *pack->count;
  // Computed in 64 bits: at 28 bytes an entry, 153,391,690 pictures would wrap a 32-bit size and
  // give an array far smaller than the loop below fills.
  const uint64_t bytes = uint64_t{n} * sizeof(TexImage);
  TexImage* entries = bytes <= UINT32_MAX && n <= INT32_MAX
                          ? static_cast<TexImage*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)))
                          : nullptr;
  if (entries == nullptr) return nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    const TexDictItem& item = pack->items[i];
    // An item without a texture still gets an entry, of size 0, so that entry i always describes
    // dictionary item i.
    const ImgPictureHeader* header = item.texture != nullptr ? ImgGetPicture(item.texture) : nullptr;
    TexImage& image = entries[i];
    memset(&image, 0, sizeof image);
    image.width = header != nullptr ? static_cast<float>(header->width) : 0.0f;
    image.height = header != nullptr ? static_cast<float>(header->height) : 0.0f;
    image.half_width = image.width * 0.5f;
    image.half_height = image.height * 0.5f;
    image.data = item.word;
  }
  *images = entries;
  *count = static_cast<int32_t>(n);
  return pack;
}

// On success the slot takes over both pointers and a later release frees them; on -1 they still
// belong to the caller.
int TexRegisterPack(uint32_t id, TexDict* pack, TexImage* images, int32_t count) {
  // The id is masked because the slot stores only 16 bits: 0x1001F and 0x1F are the same slot id
  // and must collide here.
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
  return -1;  // full: no slot index to give
}

int TexRegisterEmpty(int32_t count, uint32_t id, TexDict* pack) {
  // A zero or negative count becomes 0 bytes and is refused, so a negative number never reaches
  // the unsigned conversion.
  const uint64_t bytes = count > 0 ? uint64_t(count) * sizeof(TexImage) : 0;
  if (bytes == 0 || bytes > UINT32_MAX) return -1;
  auto* images = static_cast<TexImage*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (images == nullptr) return -1;
  memset(images, 0, static_cast<uint32_t>(bytes));
  const int index = TexRegisterPack(id, pack, images, count);
  // Only the array allocated here is undone; the pack came from the caller and stays with it.
  if (index < 0) HeapFree(&MainHeap, images);
  return index;
}

TexSlot* TexFindSlot(int32_t id, int32_t image_id) {
  return find_slot(id < 0 ? static_cast<uint32_t>(image_id) >> 16 : static_cast<uint32_t>(id) & 0xFFFF);
}

void TexClearImages(uint32_t id) {
  TexSlot* slot = find_slot(id & 0xFFFF);
  if (slot == nullptr) return;
  HeapFree(&MainHeap, slot->images);
  memset(slot, 0, sizeof *slot);
}

void TexReleasePack(int32_t id) {
  if (id < 0) return;
  TexSlot* slot = find_slot(static_cast<uint32_t>(id) & 0xFFFF);
  if (slot != nullptr) release(*slot);
}

void TexReleaseSlot(uint32_t index) {
  if (index < kTexPackSlots) release(GameTexPacks[index]);
}

void TexClearImageFlags(uint32_t id, int32_t index) {
  TexSlot* slot = find_slot(id & 0xFFFF);
  if (slot == nullptr || index < 0 || index >= slot->count) return;
  slot->images[index].flags = 0;
}

void TexImageByName(uint32_t id, int32_t index, const char* name) {
  const TexSlot* slot = find_slot(id & 0xFFFF);
  // The name is only checked for existence and is not compared with the index, which alone picks
  // the entry below. The later uses of slot rely on sdk_fatal_message not returning.
  if (slot == nullptr || TexDictFind(name, slot->pack) == nullptr) {
    sdk_fatal_message("texture slot %u has no picture %s", static_cast<unsigned>(id & 0xFFFF),
                      name != nullptr ? name : "(null)");
  }
  if (index < 0 || index >= slot->count) {
    sdk_fatal_message("texture slot %u has no image %d", static_cast<unsigned>(id & 0xFFFF), static_cast<int>(index));
  }
  slot->images[index].flags = 0;
}

int TexLoadAndRegister(const char* name, uint32_t id) {
  TexImage* images = nullptr;
  int32_t count = 0;
  TexDict* pack = TexLoadPack(name, &images, &count);
  if (pack == nullptr) return -1;
  const int slot = TexRegisterPack(id, pack, images, count);
  // The slot took nothing, so the entries and the dictionary are still held here and both have to
  // be given back.
  if (slot < 0) {
    HeapFree(&MainHeap, images);
    ResReleaseByData(pack, kResTexDict, -1);
  }
  return slot;
}

uint32_t TexLoadStartupPacks(void) {
  uint32_t loaded = 0;
  for (const TexStartupPack& startup : kStartupPacks) {
    // A pack whose id is already registered fails and is not counted, so a second call with all
    // five in place returns 0.
    if (TexLoadAndRegister(startup.name, startup.id) >= 0) ++loaded;
  }
  return loaded;
}

TexImage* TexFindImage(int32_t image_id) {
  TexSlot* slot = slot_of(image_id);
  // The mask keeps the index within 0 to 65535, so only the upper bound needs a test.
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
  // Recorded before the outcome is known, so repeating an id that has no texture is skipped as
  // well.
  cache.valid = true;
  cache.id = image_id;
  if (image_id == kTexScreenImage) {
    bind_frame_buffer();
    return;
  }
  // TexImageData asks the dictionary and ignores the slot's count; calling TexFindImage first
  // keeps an index past that count from binding.
  ImgTexture* texture = TexFindImage(image_id) != nullptr ? TexImageData(image_id) : nullptr;
  if (texture == nullptr) {
    gu_disable(GU_TEXTURE_2D);
    return;
  }
  // Set on each bind because bind_frame_buffer leaves the function at RGB, which ignores the
  // texture's alpha.
  RendSetTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
  gu_enable(GU_TEXTURE_2D);
  ImgBindTexture(texture);
}

void TexBindForget(void) { GameTexBind.valid = false; }

int TexCreatePicture(uint32_t width, uint32_t height, uint32_t flags, void** out) {
  out[0] = out[1] = nullptr;
  // Allocated before the blank texture, so that a full heap leaves no blank to undo.
  auto* record = static_cast<TexImage*>(HeapAlloc(&MainHeap, kTexPictureBytes));
  if (record == nullptr) return -1;
  const int blank = TexCreateBlank(width, height, flags);
  if (blank < 0) {
    HeapFree(&MainHeap, record);
    return blank;
  }
  ImgTexture* texture = TexSlotTexture(nullptr, blank);
  ImgPrepare(texture, kPrepareCommands);
  // The record is larger than a TexImage, so all of its bytes are cleared, not just the fields set
  // below. It enters no slot, and the release functions here never free it.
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
