// The game's block heaps (first fit over a ring of blocks with a roving start, splitting and
// coalescing) and the fixed-size item pools carved from them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum HeapBlockState : uint32_t { kHeapFree = 0, kHeapUsed = 1, kHeapUsedAligned = 3 };

// In front of every block's payload; `size` counts the header and is a multiple of 16.
struct HeapBlock {
  HeapBlock* next;
  HeapBlock* prev;
  uint32_t size;
  uint32_t state;
};
static_assert(sizeof(HeapBlock) == 16);

// The sentinel closes the ring of blocks; it is never free.
struct Heap {
  HeapBlock* rover;
  HeapBlock sentinel;
  uint32_t total;
};
static_assert(sizeof(Heap) == 24);

// A 16-byte header followed by the items; each item is a link word and the caller's area.
struct ItemPool {
  uint32_t* free_head;  // the first free item's link word, null when the pool is empty
  uint8_t* first;
  uint32_t count;
  uint32_t item_size;
};
static_assert(sizeof(ItemPool) == 16);

extern Heap MainHeap;
extern Heap SysHeap;

void HeapInit(Heap* heap, void* area, uint32_t size);
void* HeapAlloc(Heap* heap, uint32_t size);
void* HeapAllocAligned(Heap* heap, uint32_t size);
void* HeapAllocTop(Heap* heap, uint32_t size);
// Keeps `old` as it was when the new size does not fit.
void* HeapRealloc(Heap* heap, void* old, uint32_t size);
void HeapFree(Heap* heap, void* address);
uint32_t HeapBlockSize(Heap* heap, void* address);
uint32_t HeapUsedBlocks(Heap* heap);
uint32_t HeapFreeBlocks(Heap* heap);
uint32_t HeapLargestFree(Heap* heap);
uint32_t HeapTotal(Heap* heap);
void HeapCheck(Heap* heap);
// 1 when `address` is what an allocation of this heap returned for a block still in use
// (a plain or an aligned block's address), else 0: a walk of the ring, for callers that free
// an address they were handed.
int HeapOwnsBlock(Heap* heap, const void* address);
void HeapStatHook(uint32_t bytes, uint32_t kind);
int HeapDebugQuery(void);

// Distance between the items of a pool of `item_size` bytes: (item_size + 4) rounded up to
// 16, in 64 bits.
uint64_t ItemPoolStride(uint32_t item_size);
void ItemPoolInit(ItemPool* pool, uint32_t count, uint32_t item_size);
void* ItemPoolGet(ItemPool* pool);
void ItemPoolPut(ItemPool* pool, void* area);
// Pools in one main-heap block; null when count is 0 or the heap cannot hold them.
ItemPool* HeapPoolCreate(uint32_t count, uint32_t item_size);
ItemPool* HeapPoolCreateAligned(uint32_t count, uint32_t item_size);
void HeapPoolDestroyAligned(ItemPool* pool);

// Takes the main heap's block from the C library (lowering the request by 4096 until it
// fits, stopping at a floor) and the system heap's from the "OSMEMORY" pool.
void SysMemInit(uint32_t bytes);

SDK_EXTERN_C_END
