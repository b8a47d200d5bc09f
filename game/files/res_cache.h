// The resource cache: game data asked for by name and type flags, loaded once through the
// file layer and kept in a list of entries that are released singly, by name, type or data.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "files/entry_list.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ResFlag : uint32_t {
  kResModel = 0x1,
  kResFindOnly = 0x2,
  kResTexDict = 0x4,
  kResBam = 0x8,
  kResMotion = 0x10,
  kResParticles = 0x20,
  kResScript = 0x40,
  kResHeapTop = 0x80,
  kResTuv = 0x200,
  kResCollision = 0x800,
  kResFan = 0x1000,
  kResBpo = 0x2000,
  kResAmo = 0x4000,
  kResPbd = 0x10000,
  kResPhd = 0x20000,
  kResPef = 0x40000,
  kResMil = 0x80000,
  kResNoLookup = 0x100000,
  kResPassOn = 0x200000,
  kResModelCopy = 0x1000000,
  kResVram = 0x4000000,
  kResKeep = 0x8000000,
  kResTypeBits = 0x20F7FFF,
  kResClassMask = 0x1A0F7FFF,
  kResDefaultMask = 0xFFF08000u
};

struct ResEntry {
  uint32_t flags;  // 0: free
  ListLink link;
  char name[32];
  int32_t group;
  void* data;
  uint32_t size;
  void* file;
  uint32_t reserved;
};
static_assert(sizeof(ResEntry) == 68);

struct ResCache {
  uint32_t default_flags;
  int32_t group;
  int16_t count;
  int16_t max;
  ItemPool* pool;
  ListLink list;
  ResEntry* next_override;
};
static_assert(sizeof(ResCache) == 32);

extern ResCache GameResources;

void ResInit(uint32_t entries);
ResEntry* find_resource(const char* name, uint32_t flags);
uint32_t ResSetDefaultFlags(uint32_t flags);
void ResSetGroup(int32_t group);
ResEntry* ResSetNext(ResEntry* entry, int keep);
void ResRelease(ResEntry* entry);
uint32_t ResReleaseByType(uint32_t mask, uint32_t exclude, int32_t group);
uint32_t ResReleaseByName(const char* name, uint32_t mask, uint32_t exclude, int32_t group);
uint32_t ResReleaseByData(const void* data, uint32_t flags, int32_t group);
uint32_t ResCount(void);
ResEntry* ResNth(uint32_t n);
void ResWalk(void);
void* ResLoadFile(const char* path, uint32_t flags);

// The data of the first chunk of a .par image (`size` bytes) whose 8-byte name contains
// `wanted`; null when none, or when a chunk's size would reach past the image.
void* ResParChunk(const void* par, uint32_t size, const char* wanted);

SDK_EXTERN_C_END
