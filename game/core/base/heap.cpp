/*
 * Manages a memory area as a ring of blocks in address order, each with a header in front of its
 * payload and a size that counts that header. Allocation searches from the rover and splits a free
 * block; freeing merges it with free neighbours at once, so two free blocks do not lie side by
 * side. The sentinel closes the ring and is marked used, which keeps searches and merges from
 * treating it as memory. Item pools are built on top: one main-heap block cut into equal items on
 * a free list.
 */
#include "core/base/heap.h"

#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(MAIN_HEAP) Heap MainHeap;
GAME_PIN(SYS_HEAP) Heap SysHeap;

namespace {

// Also the unit that sizes are rounded to; the mask in HeapInit needs it to be a power of two.
constexpr uint32_t kHeader = sizeof(HeapBlock);
constexpr uint32_t kSmallestSplit = 80;  // smaller remainders stay with the block
constexpr uint32_t kAlignment = 64;
constexpr uint64_t kWordLimit = 0xFFFFFFFFu;

uint8_t* bytes(HeapBlock* block) { return reinterpret_cast<uint8_t*>(block); }
HeapBlock* block_at(uint8_t* address) { return reinterpret_cast<HeapBlock*>(address); }
// Works in 64 bits so that sizes near the 32-bit limit do not wrap to small ones.
uint64_t round_up(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

// The header of a payload address, or of the block under an aligned address.
HeapBlock* header_of(void* address) {
  uint8_t* at = static_cast<uint8_t*>(address);
  // For a plain payload this word is the header's state, a small number. For an aligned address it
  // is the payload address that HeapAllocAligned stored there, which is larger than any state.
  const uint32_t below = reinterpret_cast<uint32_t*>(at)[-1];
  if (below <= kHeapUsedAligned) return block_at(at - kHeader);
  HeapBlock* block = block_at(reinterpret_cast<uint8_t*>(below) - kHeader);
  if (block->state != kHeapUsedAligned) sdk_fatal_message("heap block at %p is corrupted", at);
  return block;
}

void link_after(HeapBlock* block, HeapBlock* added) {
  // The new block's links are set first, while block->next still names the old neighbour.
  added->next = block->next;
  added->prev = block;
  block->next->prev = added;
  block->next = added;
}

// Merges `right` into `left`, its neighbour in front.
void merge(HeapBlock* left, HeapBlock* right) {
  left->size += right->size;
  left->next = right->next;
  right->next->prev = left;
}

// The first free block from the roving pointer, once round, that holds `need` bytes.
HeapBlock* find_fit(Heap* heap, uint64_t need) {
  // The rover may rest on the sentinel; its used state makes the search pass over it.
  HeapBlock* block = heap->rover;
  do {
    if (block->state == kHeapFree && block->size - kHeader >= need) return block;
    block = block->next;
  } while (block != heap->rover);
  return nullptr;
}

// Hands out `need` bytes of the free `block`, splitting off a remainder of 80 or more.
void* take(Heap* heap, HeapBlock* block, uint32_t need) {
  // The remainder has to hold its own header too. From a payload of 208 bytes, a need of 128
  // leaves 80, which is split off; a need of 144 leaves 64, which stays with the block.
  const uint32_t rest = block->size - kHeader - need;
  if (rest >= kSmallestSplit) {
    HeapBlock* remainder = block_at(bytes(block) + kHeader + need);
    remainder->size = rest;
    remainder->state = kHeapFree;
    link_after(block, remainder);
    block->size = need + kHeader;
  }
  block->state = kHeapUsed;
  heap->rover = block->next;
  return bytes(block) + kHeader;
}

// Frees `block` and merges it with free neighbours; returns the merged block.
HeapBlock* release(Heap* heap, HeapBlock* block) {
  block->state = kHeapFree;
  // The rover is moved to the block that survives merging, as it must not point at a header
  // swallowed by a neighbour.
  heap->rover = block;
  if (block->prev->state == kHeapFree) {
    HeapBlock* prev = block->prev;
    merge(prev, block);
    block = prev;
    heap->rover = block;
  }
  if (block->next->state == kHeapFree) merge(block, block->next);
  return block;
}

}  // namespace

extern "C" {

void HeapInit(Heap* heap, void* area, uint32_t size) {
  HeapBlock* sentinel = &heap->sentinel;
  sentinel->size = 0;
  sentinel->state = kHeapUsed;
  heap->total = size;
  // An area too small for one header gives a ring of the sentinel alone, in which no search finds
  // a block.
  if (size < kHeader) {
    sentinel->next = sentinel->prev = sentinel;
    heap->rover = sentinel;
    return;
  }
  memset(area, 0, size);
  HeapBlock* block = static_cast<HeapBlock*>(area);
  block->size = size & ~(kHeader - 1);
  block->state = kHeapFree;
  block->next = block->prev = sentinel;
  sentinel->next = sentinel->prev = block;
  heap->rover = block;
}

// A size of 0 still yields a block, made of a header alone. The payload is not cleared: HeapInit
// zeroes the area once and reused memory keeps its old contents.
void* HeapAlloc(Heap* heap, uint32_t size) {
  const uint64_t need = round_up(size, kHeader);
  HeapStatHook(static_cast<uint32_t>(need + kHeader), 0);
  if (need > heap->total) return nullptr;
  HeapBlock* block = find_fit(heap, need);
  return block != nullptr ? take(heap, block, static_cast<uint32_t>(need)) : nullptr;
}

void HeapFree(Heap* heap, void* address) {
  if (address == nullptr) return;
  HeapBlock* block = header_of(address);
  HeapStatHook(block->size, 1);
  release(heap, block);
}

void* HeapAllocAligned(Heap* heap, uint32_t size) {
  // Keeps size + 64 from wrapping.
  if (size > kWordLimit - kAlignment) return nullptr;
  uint8_t* payload = static_cast<uint8_t*>(HeapAlloc(heap, size + kAlignment));
  if (payload == nullptr) return nullptr;
  block_at(payload - kHeader)->state = kHeapUsedAligned;
  // Moves up by 1 to 64 bytes and never by 0, which leaves room below for the words written next:
  // a payload 48 past a multiple of 64 moves 16, one on a multiple moves 64. The extra 64 bytes
  // requested cover the largest move.
  uint8_t* aligned = payload - reinterpret_cast<uintptr_t>(payload) % kAlignment + kAlignment;
  uint32_t* below = reinterpret_cast<uint32_t*>(aligned);
  below[-1] = reinterpret_cast<uintptr_t>(payload);
  below[-2] = size;
  return aligned;
}

// Carves from the end of the largest free block, wherever the rover stands. The free block keeps
// its header and place in the ring and only shrinks, so the rover stays valid.
void* HeapAllocTop(Heap* heap, uint32_t size) {
  HeapBlock* largest = nullptr;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    if (block->state == kHeapFree && (largest == nullptr || block->size > largest->size)) {
      largest = block;
    }
  }
  if (largest == nullptr) return nullptr;
  uint8_t* end = bytes(largest) + largest->size;
  // Adding the end's own remainder puts the result on 64 bytes: for an end at 0x1030 and a size of
  // 136, d is 192 + 48 = 240 and the payload starts at 0xF40.
  const uint64_t d = round_up(size, kAlignment) + reinterpret_cast<uintptr_t>(end) % kAlignment;
  HeapStatHook(static_cast<uint32_t>(d + kHeader), 2);
  // One header is for the new block, the other stays with the shrunken free one.
  if (largest->size < d + 2 * kHeader) return nullptr;
  HeapBlock* top = block_at(end - d - kHeader);
  top->size = static_cast<uint32_t>(d) + kHeader;
  top->state = kHeapUsed;
  link_after(largest, top);
  largest->size -= top->size;
  return end - d;
}

// On failure the result is null and the old block remains valid. On success the old address must
// no longer be used, and the result is a plain block even if the old one was aligned.
void* HeapRealloc(Heap* heap, void* old, uint32_t size) {
  if (old == nullptr) return HeapAlloc(heap, size);
  const uint64_t need = round_up(size, kHeader);
  if (need > heap->total) return nullptr;
  HeapBlock* block = header_of(old);
  // Counts from the caller's address to the block's end, so the padding below an aligned address
  // is left out.
  const uint32_t old_usable =
      block->size - kHeader -
      static_cast<uint32_t>(static_cast<uint8_t*>(old) - bytes(block) - kHeader);
  // Free first, as the heap always has, so that the block may grow into its neighbours; on
  // failure the four headers a free can change are put back and nothing is lost.
  HeapBlock* touched[4] = {block->prev, block, block->next, block->next->next};
  HeapBlock saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = *touched[i];
  HeapBlock* const rover = heap->rover;
  release(heap, block);
  HeapBlock* fit = find_fit(heap, need);
  if (fit == nullptr) {
    for (int i = 3; i >= 0; --i) *touched[i] = saved[i];
    heap->rover = rover;
    return nullptr;
  }
  HeapStatHook(saved[1].size, 1);
  HeapStatHook(static_cast<uint32_t>(need + kHeader), 0);
  const uint32_t rest = fit->size - kHeader - static_cast<uint32_t>(need);
  // Must follow the same split rule as take(), which settles the real size afterwards.
  const uint32_t new_usable =
      rest >= kSmallestSplit ? static_cast<uint32_t>(need) : fit->size - kHeader;
  // Copied before take(), whose remainder header may land inside the old data. The ranges can
  // overlap when the block grew into its front neighbour, hence memmove.
  memmove(bytes(fit) + kHeader, old, old_usable < new_usable ? old_usable : new_usable);
  return take(heap, fit, static_cast<uint32_t>(need));
}

// For an aligned address the result includes the padding in front of it.
uint32_t HeapBlockSize(Heap*, void* address) {
  return address != nullptr ? header_of(address)->size - kHeader : 0;
}

uint32_t HeapUsedBlocks(Heap* heap) {
  if (heap->total == 0) return 0;
  uint32_t count = 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    if (block->state == kHeapUsed || block->state == kHeapUsedAligned) ++count;
  }
  return count;
}

uint32_t HeapFreeBlocks(Heap* heap) {
  uint32_t count = 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    if (block->state == kHeapFree) {
      ++count;
    } else if (block->state != kHeapUsed && block->state != kHeapUsedAligned) {
      sdk_fatal_message("heap block at %p has state %u", block, block->state);
    }
  }
  return count;
}

uint32_t HeapLargestFree(Heap* heap) {
  if (heap->total == 0) return 0;
  uint32_t largest = 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    if (block->state == kHeapFree && block->size > largest) largest = block->size;
  }
  // Two headers are taken off, matching the room HeapAllocTop demands; the test keeps the
  // subtraction from wrapping.
  return largest > 2 * kHeader ? largest - 2 * kHeader : 0;
}

uint32_t HeapTotal(Heap* heap) { return heap->total; }

void HeapCheck(Heap* heap) {
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
  }
}

// Compares addresses without reading through the one given, so any pointer may be asked about. An
// aligned block answers to its aligned address, not to the raw payload.
int HeapOwnsBlock(Heap* heap, const void* address) {
  if (address == nullptr || heap->total == 0) return 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    uint8_t* payload = bytes(block) + kHeader;
    if (block->state == kHeapUsed && address == payload) return 1;
    if (block->state != kHeapUsedAligned) continue;
    uint8_t* aligned = payload - reinterpret_cast<uintptr_t>(payload) % kAlignment + kAlignment;
    if (address == aligned) return 1;
  }
  return 0;
}

void HeapStatHook(uint32_t, uint32_t) {}

int HeapDebugQuery(void) { return 0; }

// Each item carries a 4-byte link in front: 12 bytes make a stride of 16, 20 bytes one of 32.
uint64_t ItemPoolStride(uint32_t item_size) { return round_up(uint64_t{item_size} + 4, 16); }

void ItemPoolInit(ItemPool* pool, uint32_t count, uint32_t item_size) {
  if (count == 0) sdk_fatal_message("item pool of no items");
  const uint32_t stride = static_cast<uint32_t>(ItemPoolStride(item_size));
  uint8_t* first = reinterpret_cast<uint8_t*>(pool + 1);
  pool->first = first;
  pool->count = count;
  pool->item_size = item_size;
  pool->free_head = reinterpret_cast<uint32_t*>(first);
  // Chains the items in address order; the last link is 0 and ends the list.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t* link = reinterpret_cast<uint32_t*>(first + i * stride);
    *link = i + 1 < count ? reinterpret_cast<uintptr_t>(first + (i + 1) * stride) : 0;
  }
}

// Takes the item returned last, with its old contents, and steps past the link word. An empty pool
// gives null.
void* ItemPoolGet(ItemPool* pool) {
  uint32_t* link = pool->free_head;
  if (link == nullptr) return nullptr;
  pool->free_head = reinterpret_cast<uint32_t*>(*link);
  return link + 1;
}

// The area must come from ItemPoolGet on the same pool, since the word below it is overwritten as
// the link.
void ItemPoolPut(ItemPool* pool, void* area) {
  uint32_t* link = static_cast<uint32_t*>(area) - 1;
  *link = reinterpret_cast<uintptr_t>(pool->free_head);
  pool->free_head = link;
}

}  // extern "C"

namespace {

// A pool `offset` bytes into a main-heap block of stride x count + offset + 16 bytes.
ItemPool* create_pool(uint32_t count, uint32_t item_size, uint32_t offset) {
  // Answers null here, before ItemPoolInit would stop on a count of 0.
  if (count == 0) return nullptr;
  const uint64_t total = ItemPoolStride(item_size) * count + offset + sizeof(ItemPool);
  if (total > kWordLimit) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(total)));
  if (block == nullptr) return nullptr;
  ItemPool* pool = reinterpret_cast<ItemPool*>(block + offset);
  ItemPoolInit(pool, count, item_size);
  return pool;
}

// 12 bytes, the 16-byte pool header and the 4-byte link add up to 32, so an area is as aligned as
// the heap payload, up to 16.
constexpr uint32_t kAlignedPoolOffset = 12;  // puts every caller's area on 16 bytes

}  // namespace

extern "C" ItemPool* HeapPoolCreate(uint32_t count, uint32_t item_size) {
  return create_pool(count, item_size, 0);
}

extern "C" ItemPool* HeapPoolCreateAligned(uint32_t count, uint32_t item_size) {
  return create_pool(count, item_size, kAlignedPoolOffset);
}

// For pools from HeapPoolCreateAligned: the heap knows the block by the address 12 bytes below the
// pool. A pool from HeapPoolCreate starts at the heap address itself.
extern "C" void HeapPoolDestroyAligned(ItemPool* pool) {
  HeapFree(&MainHeap, reinterpret_cast<uint8_t*>(pool) - kAlignedPoolOffset);
}
