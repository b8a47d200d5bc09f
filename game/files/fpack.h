// The table of open .fpk packs in which member names are looked up, the pack checks, and the
// disc index fpack/sector.lst that gives every pack's place on the raw disc.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fpack_format.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kFpackSlots = 32,
  kFpackSlotPathChars = 127,
  kFpackOwnerMask = 0xF,
  kFpackOwnerHeap = 1,     // a main-heap block loaded by the open, freed at close
  kFpackOwnerReader = 8,   // the reader's buffer (the caller's mode OR 8), freed at close
  kFpackOwnerReader1 = 9,
  kFpackOwnerOutside = 15  // owned elsewhere: turned back into offsets at close
};

struct FpackSlot {
  uint32_t flags;
  FpackHeader* pack;  // null when free
  char path[128];
};
static_assert(sizeof(FpackSlot) == 136);

struct FpackTable {
  FpackSlot* slots;
  uint32_t open_count;  // live slots
  uint32_t capacity;
  uint32_t current;  // the slot of the last entry a lookup examined
};
static_assert(sizeof(FpackTable) == 16);

// The sector list in memory: its entries copied into one main-heap block.
struct SectorList {
  SectorListEntry* entries;
  uint32_t count;
};

extern FpackTable GameFpacks;
extern SectorList GameSectorList;

void FpackTableInit(uint32_t capacity);

// Takes the entries of a sector.lst image of `size` bytes ((size - 12) / 136 of them) into a
// new main-heap block; an image under 12 bytes, or one whose paths are not terminated, stops
// the module.
void SectorListLoad(const void* image, uint32_t size);
void SectorListClear(void);
// 1 with the entry's sector position and byte size when a path equals `path`; else 0 with
// both -1.
int SectorListFind(const char* path, int64_t* position, int32_t* size);

// The checksum of a pack image, or -1 when the image is null, its total size is not `size`,
// its checksum word is 0x10000 or more, its count is over 768, or its directory or a member
// lies outside the image.
int32_t FpackChecksum(const FpackHeader* pack, uint32_t size);

int FpackOpen(const char* name, uint32_t mode);
int FpackOpenPath(const char* name, uint32_t mode);
int FpackClose(int index);
const FpackEntry* FpackFindMember(const char* path);
uint32_t FpackMemberSize(const char* path);
uint32_t FpackReadMember(const char* path, void* buffer);
uint32_t FpackTotalSize(void);
uint32_t FpackOpenCount(void);
uint32_t FpackCapacity(void);
const char* FpackPrefix(char* buffer);

SDK_EXTERN_C_END
