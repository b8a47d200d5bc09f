// The file data bank: one 512 KiB area of whole file images (mostly packs) kept by name and
// tag, searched by the file layer right after the open packs; and the queue of load requests
// by name beside it.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "files/entry_list.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kFdbStartupTag = 8192,
  kFdbCompactMark = 0x80000000u,
  kFdbNameChars = 31,
  kFdbRequestNameChars = 63,
  kFdbRequestQueued = 0x20,
  kFdbRequestFinished = 0x100,
  kFdbRequestBusy = 0x200
};

struct FdbEntry {
  uint32_t tag;
  ListLink link;
  uint32_t offset;  // from the area's base
  uint32_t size;    // rounded up to 32
  uint32_t reserved;
  char name[32];
};
static_assert(sizeof(FdbEntry) == 60);

struct FdbState {
  int16_t count;
  int16_t max;
  uint32_t used;
  uint32_t default_tag;
  ItemPool* pool;
  ListLink list;
  uint32_t high_water;
  uint8_t* base;
  uint32_t capacity;
};
static_assert(sizeof(FdbState) == 40);

struct FdbRequestEntry {
  uint32_t flags;
  ListLink link;
  uint32_t word_10;
  uint32_t kind;
  uint32_t word_18;
  int32_t result;
  uint32_t word_20;
  uint32_t mask;
  char name[64];
  uint32_t tail[3];  // the pool's entries are 116 bytes
};
static_assert(sizeof(FdbRequestEntry) == 116);

struct FdbRequestQueue {
  int16_t count;
  int16_t max;
  ItemPool* pool;
  ListLink list;
};
static_assert(sizeof(FdbRequestQueue) == 20);

extern FdbState GameFdb;
extern FdbRequestQueue GameFdbRequests;
extern uint32_t GameFdbService[5];

void FdbInit(uint32_t entries);
// A null area takes `size` bytes from the top end of the main heap.
void FdbSetMemory(void* area, uint32_t size);
void FdbFreeMemory(void);
void FdbTerm(void);
FdbEntry* FdbAdd(const char* path, const void* image, uint32_t size, uint32_t tag);
FdbEntry* FdbAddDefault(const char* path, const void* image, uint32_t size);
FdbEntry* FdbFind(const char* path);
uint32_t FdbSize(const char* path);
int FdbMissing(const char* path);
uint32_t FdbRead(const char* path, void* buffer);
// Copies at most the bytes the entry has from `offset`; returns how many, 0 when absent.
uint32_t FdbReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size);
uint32_t FdbRelease(uint32_t include, uint32_t exclude);
void FdbReleaseAll(void);
void FdbCompact(void);
uint32_t FdbFreeBytes(void);
uint32_t FdbCapacity(void);
FdbState* FdbStats(void);

void FdbRequestInit(uint32_t entries);
// A size or a finished result; else queues a request (nothing when the queue is full) and
// returns -1.
int32_t FdbRequest(const char* path, uint32_t mask);
uint32_t FdbRequestCountPending(void);
uint32_t FdbRequestCountMask(uint32_t mask);
void FdbRequestReleaseAll(void);
void FdbServiceFrame(void);

SDK_EXTERN_C_END
