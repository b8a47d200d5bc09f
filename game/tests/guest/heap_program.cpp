// The game heap as a guest program: the edge cases of the heap and pools, then the random
// trace of heap_trace.h on the main heap, the ring walked after every operation.
#include "core/heap.h"
#include "guest_test.h"
#include "heap_trace.h"
#include "sdk/string.h"

using namespace heap_trace;

namespace {

alignas(64) uint8_t area[kAreaBytes];

uint32_t offset(const void* address) {
  return address != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(address) - area)
                            : kNull;
}

void put_counts(Heap* heap) {
  result_put(HeapUsedBlocks(heap));
  result_put(HeapFreeBlocks(heap));
  result_put(HeapLargestFree(heap));
}

// Blocks tile the area from its start in address order, link both ways, and no two free
// blocks are neighbours.
bool ring_sound(Heap* heap) {
  const HeapBlock* sentinel = &heap->sentinel;
  const uint8_t* expected = area;
  bool previous_free = false;
  for (const HeapBlock* block = sentinel->next; block != sentinel; block = block->next) {
    const uint8_t* at = reinterpret_cast<const uint8_t*>(block);
    if (at != expected || block->size < 16 || block->size % 16 != 0) return false;
    if (block->next->prev != block) return false;
    const bool free = block->state == kHeapFree;
    if (free && previous_free) return false;
    if (!free && block->state != kHeapUsed && block->state != kHeapUsedAligned) return false;
    previous_free = free;
    expected = at + block->size;
  }
  return expected == area + (heap->total & ~15u);
}

void edge_cases() {
  Heap heap;
  // A fresh heap: one free block; the largest free leaves room for two headers.
  HeapInit(&heap, area, 1024);
  put_counts(&heap);

  // A remainder of 64 stays with the block, one of 80 is split off.
  HeapInit(&heap, area, 16 + 256 + 64);
  void* whole = HeapAlloc(&heap, 250);
  result_put(offset(whole));
  result_put(HeapBlockSize(&heap, whole));
  put_counts(&heap);
  HeapInit(&heap, area, 16 + 256 + 80);
  void* split = HeapAlloc(&heap, 256);
  result_put(HeapBlockSize(&heap, split));
  put_counts(&heap);

  // Freeing three neighbours middle, left, right leaves one free block.
  HeapInit(&heap, area, 4096);
  void* left = HeapAlloc(&heap, 100);
  void* middle = HeapAlloc(&heap, 100);
  void* right = HeapAlloc(&heap, 100);
  HeapFree(&heap, middle);
  HeapFree(&heap, left);
  HeapFree(&heap, right);
  put_counts(&heap);
  result_put(ring_sound(&heap));

  // An aligned block: above its payload on 64 bytes; its free frees the whole block.
  HeapInit(&heap, area, 4096);
  void* aligned = HeapAllocAligned(&heap, 100);
  result_put(offset(aligned));
  result_put(HeapBlockSize(&heap, aligned));
  result_put(static_cast<uint32_t*>(aligned)[-2]);
  put_counts(&heap);
  HeapFree(&heap, aligned);
  put_counts(&heap);

  // A top block ends the largest free block; one that does not fit with 32 to spare is null.
  HeapInit(&heap, area, 4096);
  void* top = HeapAllocTop(&heap, 100);
  result_put(offset(top));
  put_counts(&heap);
  result_put(offset(HeapAllocTop(&heap, HeapLargestFree(&heap) + 64)));
  put_counts(&heap);

  // Growing into a free neighbour keeps the address; a failed grow keeps the block.
  HeapInit(&heap, area, 4096);
  uint8_t* grown = static_cast<uint8_t*>(HeapAlloc(&heap, 64));
  void* gap = HeapAlloc(&heap, 512);
  void* after = HeapAlloc(&heap, 64);
  for (int i = 0; i < 64; ++i) grown[i] = static_cast<uint8_t>(i + 1);
  HeapFree(&heap, gap);
  void* regrown = HeapRealloc(&heap, grown, 320);
  result_put(offset(regrown));
  result_put(HeapBlockSize(&heap, regrown));
  uint32_t kept = 0;
  for (int i = 0; i < 64; ++i) kept += grown[i] == i + 1;
  result_put(kept);
  put_counts(&heap);
  result_put(offset(HeapRealloc(&heap, regrown, 3500)));
  kept = 0;
  for (int i = 0; i < 64; ++i) kept += grown[i] == i + 1;
  result_put(kept);
  put_counts(&heap);
  result_put(ring_sound(&heap));
  result_put(offset(after));

  // Sizes whose sums wrap at 32 bits are refused.
  result_put(offset(HeapAlloc(&heap, 0xFFFFFFF8u)));
  result_put(offset(HeapAllocAligned(&heap, 0xFFFFFFD0u)));
  result_put(offset(HeapAllocTop(&heap, 0xFFFFFFF0u)));
  result_put(offset(HeapRealloc(&heap, regrown, 0xFFFFFFF8u)));
  put_counts(&heap);

  // Pools: items in address order, the last put is the next got, an empty pool gives null.
  HeapInit(&MainHeap, area, 4096);
  ItemPool* pool = HeapPoolCreate(3, 20);
  result_put(offset(pool));
  result_put(HeapBlockSize(&MainHeap, pool));
  void* items[3];
  for (void*& item : items) {
    item = ItemPoolGet(pool);
    result_put(offset(item));
  }
  result_put(offset(ItemPoolGet(pool)));
  ItemPoolPut(pool, items[1]);
  result_put(offset(ItemPoolGet(pool)));
  ItemPool* aligned_pool = HeapPoolCreateAligned(2, 8);
  result_put(offset(aligned_pool));
  result_put(offset(ItemPoolGet(aligned_pool)));
  result_put(offset(HeapPoolCreate(0x10000000u, 0x100)));
  result_put(offset(HeapPoolCreate(0, 8)));
  HeapPoolDestroyAligned(aligned_pool);
  HeapFree(&MainHeap, pool);
  put_counts(&MainHeap);
}

struct GuestLive {
  Live live;
  uint32_t size;
  uint8_t tag;
};

GuestLive lives[kLiveLimit];
uint32_t live_count;

void fill(uint8_t* at, uint32_t size, uint8_t tag) {
  for (uint32_t i = 0; i < size && i < 64; ++i) at[i] = static_cast<uint8_t>(tag + i);
}

uint32_t unchanged(const uint8_t* at, uint32_t size, uint8_t tag) {
  for (uint32_t i = 0; i < size && i < 64; ++i) {
    if (at[i] != static_cast<uint8_t>(tag + i)) return 0;
  }
  return 1;
}

void add_live(void* address, Kind kind, uint32_t size, uint8_t tag) {
  lives[live_count++] = {{reinterpret_cast<uintptr_t>(address), kind}, size, tag};
}

// The items of a fresh pool: all taken, the even ones put back, one taken again.
void exercise_pool(ItemPool* pool, uint32_t count, Digest& digest) {
  void* taken[12];
  for (uint32_t i = 0; i < count; ++i) {
    taken[i] = ItemPoolGet(pool);
    digest.add(offset(taken[i]));
  }
  digest.add(offset(ItemPoolGet(pool)));
  for (uint32_t i = 0; i < count; i += 2) ItemPoolPut(pool, taken[i]);
  digest.add(offset(ItemPoolGet(pool)));
}

void trace() {
  HeapInit(&MainHeap, area, kAreaBytes);
  Random random{0x1234567u};
  Digest digest;
  uint32_t first_broken = kNull;
  uint32_t lost_contents = 0;
  for (uint32_t n = 0; n < kOperations; ++n) {
    const Step step = next_step(random, live_count);
    const uint8_t tag = static_cast<uint8_t>(n * 7);
    void* result = nullptr;
    switch (step.op) {
      case kAlloc:
      case kAllocAligned:
      case kAllocTop: {
        result = step.op == kAlloc          ? HeapAlloc(&MainHeap, step.size)
                 : step.op == kAllocAligned ? HeapAllocAligned(&MainHeap, step.size)
                                            : HeapAllocTop(&MainHeap, step.size);
        const Kind kind = step.op == kAlloc ? kPlain : step.op == kAllocAligned ? kAligned : kTop;
        if (result != nullptr) {
          fill(static_cast<uint8_t*>(result), step.size, tag);
          add_live(result, kind, step.size, tag);
        }
        break;
      }
      case kRealloc: {
        GuestLive& target = lives[step.target];
        if (target.live.kind != kPlain) break;
        uint8_t* old = reinterpret_cast<uint8_t*>(target.live.address);
        result = HeapRealloc(&MainHeap, old, step.size);
        if (result == nullptr) {
          lost_contents += 1 - unchanged(old, target.size, target.tag);
        } else {
          const uint32_t kept = target.size < step.size ? target.size : step.size;
          lost_contents += 1 - unchanged(static_cast<uint8_t*>(result), kept, target.tag);
          target.live.address = reinterpret_cast<uintptr_t>(result);
          target.size = step.size;
          fill(static_cast<uint8_t*>(result), step.size, target.tag);
        }
        break;
      }
      case kFree: {
        GuestLive& target = lives[step.target];
        void* address = reinterpret_cast<void*>(target.live.address);
        if (target.live.kind == kAlignedPool) {
          HeapPoolDestroyAligned(static_cast<ItemPool*>(address));
        } else {
          if (target.live.kind != kPool) {
            lost_contents += 1 - unchanged(static_cast<uint8_t*>(address), target.size, target.tag);
          }
          HeapFree(&MainHeap, address);
        }
        result = address;
        target = lives[--live_count];
        break;
      }
      case kPoolCreate:
      case kPoolAligned: {
        ItemPool* pool = step.op == kPoolCreate ? HeapPoolCreate(step.count, step.size)
                                                : HeapPoolCreateAligned(step.count, step.size);
        result = pool;
        if (pool != nullptr) {
          exercise_pool(pool, step.count, digest);
          add_live(pool, step.op == kPoolCreate ? kPool : kAlignedPool, 0, 0);
        }
        break;
      }
    }
    digest.add(step.op);
    digest.add(offset(result));
    digest.add(HeapUsedBlocks(&MainHeap));
    digest.add(HeapFreeBlocks(&MainHeap));
    if (first_broken == kNull && !ring_sound(&MainHeap)) first_broken = n;
    if ((n + 1) % kDigestEvery == 0) result_put(digest.value);
  }
  result_put(first_broken);
  result_put(lost_contents);
  put_counts(&MainHeap);
}

}  // namespace

extern "C" void test_main(void) {
  result_put(reinterpret_cast<uintptr_t>(area));
  edge_cases();
  trace();
}
