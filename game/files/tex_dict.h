// Texture dictionaries: .ttd files of named images, each image turned into a texture in one
// of the numbered texture slots.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ImgTexture;

enum : uint32_t { kTexDictHeaderBytes = 16, kTexDictEntryHeadBytes = 80, kTexDictNameBytes = 32 };

struct TexDictItem {
  ImgTexture* texture;
  uint32_t word;
  const void* image;  // not null when the entry had an image
  int32_t slot;       // -1 when none
  char* name;         // a 32-byte block
};
static_assert(sizeof(TexDictItem) == 20);

struct TexDict {
  uint32_t* count;
  TexDictItem* items;
};
static_assert(sizeof(TexDict) == 8);

// The dictionary of the file (loaded at the heap top, or in video memory with kResVram); null
// when the file is missing or its entry count cannot fit in it.
TexDict* TexDictLoadFile(const char* path, uint32_t flags);
// find_resource with the dictionary type added; both make the result the last loaded one.
TexDict* TexDictLoad(const char* name, uint32_t flags);
ResEntry* TexDictLoadEntry(const char* name, uint32_t flags);
TexDict* TexDictLast(void);
// The first item with an image and the name; null for an empty name or none.
TexDictItem* TexDictFind(const char* name, const TexDict* dict);
TexDictItem* TexDictEntry(const TexDict* dict, int n);
// Releases every item's texture and slot and the dictionary's blocks; 1 when an item was
// released. `counted` also takes the blank textures of its items out of the slot table.
int TexDictFree(TexDict* dict, int counted);

SDK_EXTERN_C_END
