#include "files/tex_dict.h"

#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "files/file_access.h"
#include "files/tex_slots.h"
#include "render3d/image/img_texture.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kNameField = 16;       // the entry's name, at most 31 characters
constexpr uint32_t kNameFieldBytes = 64;
constexpr uint32_t kEmptyEntryBytes = 16;

TexDict* GameTexDictLast;

uint32_t read32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void free_file(void* file, uint32_t flags) {
  if ((flags & kResVram) != 0) {
    SysVramFree(file);
  } else {
    HeapFree(&MainHeap, file);
  }
}

void free_blocks(TexDict* dict) {
  HeapFree(&MainHeap, dict->count);
  HeapFree(&MainHeap, dict->items);
  HeapFree(&MainHeap, dict);
}

// The dictionary's blocks for `count` items, all without image and slot; null when the heap
// cannot give them.
TexDict* new_dict(uint32_t count) {
  auto* dict = static_cast<TexDict*>(HeapAlloc(&MainHeap, sizeof(TexDict)));
  auto* words = static_cast<uint32_t*>(HeapAlloc(&MainHeap, 4));
  auto* items = static_cast<TexDictItem*>(HeapAlloc(&MainHeap, count * sizeof(TexDictItem)));
  if (dict == nullptr || words == nullptr || (items == nullptr && count != 0)) {
    if (dict != nullptr) HeapFree(&MainHeap, dict);
    if (words != nullptr) HeapFree(&MainHeap, words);
    if (items != nullptr) HeapFree(&MainHeap, items);
    return nullptr;
  }
  *words = count;
  memset(items, 0, count * sizeof(TexDictItem));
  for (uint32_t i = 0; i < count; ++i) items[i].slot = -1;
  dict->count = words;
  dict->items = items;
  return dict;
}

// The entry's image as a texture in a free slot; false when no slot is free (the walk ends).
bool load_item(TexDictItem& item, const uint8_t* entry, uint32_t image_bytes) {
  const int slot = TexSlotAlloc();
  if (slot < 0) return false;
  ImgTexture* texture = ImgCreateTexture(nullptr);
  char* name = static_cast<char*>(HeapAlloc(&MainHeap, kTexDictNameBytes));
  if (texture == nullptr || name == nullptr || ImgLoad(texture, entry + kTexDictEntryHeadBytes, image_bytes, 0) != 1) {
    if (texture != nullptr) ImgRelease(texture);
    if (name != nullptr) HeapFree(&MainHeap, name);
    TexSlotRelease(slot);
    return true;
  }
  memset(name, 0, kTexDictNameBytes);
  const char* field = reinterpret_cast<const char*>(entry + kNameField);
  memcpy(name, field, strnlen(field, kTexDictNameBytes - 1));
  GameTexSlots.pairs[slot].name = GameTexSlots.names[slot];
  GameTexSlots.pairs[slot].texture = texture;
  item.texture = texture;
  item.image = texture->picture;
  item.slot = slot;
  item.name = name;
  return true;
}

}  // namespace

extern "C" {

TexDict* TexDictLoadFile(const char* path, uint32_t flags) {
  auto* file = static_cast<uint8_t*>(ResLoadFile(path, flags | kResHeapTop));
  if (file == nullptr) return nullptr;
  const uint64_t size = FileLastSize();
  const uint32_t count = size >= kTexDictHeaderBytes ? read32(file) : 0;
  // Every entry takes at least 16 bytes: a larger count cannot be this file's.
  TexDict* dict = nullptr;
  if (size >= kTexDictHeaderBytes && uint64_t{count} * kEmptyEntryBytes <= size - kTexDictHeaderBytes) {
    dict = new_dict(count);
  }
  if (dict == nullptr) {
    free_file(file, flags);
    return nullptr;
  }
  uint64_t at = kTexDictHeaderBytes;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kEmptyEntryBytes > size) break;
    const uint8_t* entry = file + at;
    const uint32_t image_bytes = read32(entry);
    if (image_bytes == 0) {
      at += kEmptyEntryBytes;
      continue;
    }
    if (at + kTexDictEntryHeadBytes + image_bytes > size) break;
    if (!load_item(dict->items[i], entry, image_bytes)) break;
    at += kTexDictEntryHeadBytes + image_bytes;
  }
  free_file(file, flags);
  return dict;
}

ResEntry* TexDictLoadEntry(const char* name, uint32_t flags) {
  ResEntry* entry = find_resource(name, flags | kResTexDict);
  if (entry != nullptr && entry->data != nullptr) GameTexDictLast = static_cast<TexDict*>(entry->data);
  return entry;
}

TexDict* TexDictLoad(const char* name, uint32_t flags) {
  ResEntry* entry = TexDictLoadEntry(name, flags);
  return entry != nullptr ? static_cast<TexDict*>(entry->data) : nullptr;
}

TexDict* TexDictLast(void) { return GameTexDictLast; }

TexDictItem* TexDictFind(const char* name, const TexDict* dict) {
  if (dict == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  for (uint32_t i = 0; i < *dict->count; ++i) {
    TexDictItem& item = dict->items[i];
    if (item.image != nullptr && item.name != nullptr && strcmp(item.name, name) == 0) return &item;
  }
  return nullptr;
}

TexDictItem* TexDictEntry(const TexDict* dict, int n) {
  if (dict == nullptr || n < 0 || static_cast<uint32_t>(n) >= *dict->count) return nullptr;
  return &dict->items[n];
}

// A blank's item (the text texture's dictionary) leaves the blank table too; the blank count
// comes down only for the last blank, so the next blank never takes a live one's number. The
// linear video memory is reset only when no block of it lives; else the next load phase does.
int TexDictFree(TexDict* dict, int counted) {
  if (dict == nullptr) return 0;
  int released = 0;
  for (uint32_t i = 0; i < *dict->count; ++i) {
    TexDictItem& item = dict->items[i];
    const int slot = item.slot;
    if (slot < 0 || static_cast<uint32_t>(slot) >= kTexSlots) continue;
    if (item.texture != nullptr) ImgRelease(item.texture);
    GameTexSlots.pairs[slot].name = nullptr;
    GameTexSlots.pairs[slot].texture = nullptr;
    TexSlotRelease(slot);
    if (item.name != nullptr) HeapFree(&MainHeap, item.name);
    if (counted != 0 && GameTexSlots.blank[slot] == item.texture) {
      GameTexSlots.blank[slot] = nullptr;
      if (static_cast<uint32_t>(slot) + 1 == GameTexSlots.blank_count) --GameTexSlots.blank_count;
    }
    ++released;
  }
  if (GameTexDictLast == dict) GameTexDictLast = nullptr;
  free_blocks(dict);
  if (released != 0 && SysVramLiveBlocks() == 0) SysVramReset();
  return released != 0 ? 1 : 0;
}

}  // extern "C"
