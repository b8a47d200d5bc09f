/*
 * Drives the main heap through the steps that next_step picks from a fixed seed and folds what
 * each one returned into a running digest. The list of live blocks ties the steps together:
 * allocations append to it, reallocs and frees index into it, and its length decides what the next
 * step may be. Blocks other than pools carry a byte pattern that is checked on realloc and free,
 * so blocks that overlap show up as lost contents.
 */
#include "heap_trace_run.h"

#include "core/base/heap.h"
#include "guest_test.h"
#include "heap_trace.h"

using namespace heap_trace;

alignas(64) uint8_t trace_area[kAreaBytes];

uint32_t trace_offset(const void* address) {
  // Offsets keep the digest independent of where the area is linked; kNull lies far beyond the 1
  // MiB area, so it cannot be a real offset.
  return address != nullptr
             ? static_cast<uint32_t>(static_cast<const uint8_t*>(address) - trace_area)
             : kNull;
}

void put_heap_counts(Heap* heap) {
  result_put(HeapUsedBlocks(heap));
  result_put(HeapFreeBlocks(heap));
  result_put(HeapLargestFree(heap));
}

bool heap_ring_sound(Heap* heap) {
  const HeapBlock* sentinel = &heap->sentinel;
  const uint8_t* expected = trace_area;
  bool previous_free = false;
  for (const HeapBlock* block = sentinel->next; block != sentinel; block = block->next) {
    const uint8_t* at = reinterpret_cast<const uint8_t*>(block);
    // The address is compared before the block's fields are read, and a size of at least 16 makes
    // the walk advance.
    if (at != expected || block->size < 16 || block->size % 16 != 0) return false;
    if (block->next->prev != block) return false;
    const bool free = block->state == kHeapFree;
    if (free && previous_free) return false;
    if (!free && block->state != kHeapUsed && block->state != kHeapUsedAligned) return false;
    previous_free = free;
    expected = at + block->size;
  }
  // The tiled length is the total rounded down to 16, so 1000 bytes would end at 992.
  return expected == trace_area + (heap->total & ~15u);
}

namespace {

struct GuestLive {
  Live live;
  uint32_t size;
  uint8_t tag;
};

GuestLive lives[kLiveLimit];
uint32_t live_count;

void fill(uint8_t* at, uint32_t size, uint8_t tag) {
  // Only the first 64 bytes are marked, and the pattern wraps at 256.
  for (uint32_t i = 0; i < size && i < 64; ++i) at[i] = static_cast<uint8_t>(tag + i);
}

uint32_t unchanged(const uint8_t* at, uint32_t size, uint8_t tag) {
  for (uint32_t i = 0; i < size && i < 64; ++i) {
    if (at[i] != static_cast<uint8_t>(tag + i)) return 0;
  }
  return 1;
}

void add_live(void* address, Kind kind, uint32_t size, uint8_t tag) {
  // No bound check is needed: next_step gives only frees once kLiveLimit blocks are live.
  lives[live_count++] = {{reinterpret_cast<uintptr_t>(address), kind}, size, tag};
}

// The items of a fresh pool: all taken, the even ones put back, one taken again.
void exercise_pool(ItemPool* pool, uint32_t count, Digest& digest) {
  // Twelve is the largest count next_step asks for (1 + r % 12).
  void* taken[12];
  for (uint32_t i = 0; i < count; ++i) {
    taken[i] = ItemPoolGet(pool);
    digest.add(trace_offset(taken[i]));
  }
  // One get beyond the count, which should digest as kNull.
  digest.add(trace_offset(ItemPoolGet(pool)));
  for (uint32_t i = 0; i < count; i += 2) ItemPoolPut(pool, taken[i]);
  digest.add(trace_offset(ItemPoolGet(pool)));
}

}  // namespace

void run_heap_trace(uint32_t operations, bool naive, bool checked) {
  live_count = 0;
  HeapInit(&MainHeap, trace_area, kAreaBytes);
  Random random{0x1234567u};
  Digest digest;
  uint32_t first_broken = kNull;
  uint32_t lost_contents = 0;
  for (uint32_t n = 0; n < operations; ++n) {
    const Step step = next_step(random, live_count);
    // The naive first fit starts every search at the first block.
    if (naive) MainHeap.rover = &MainHeap.sentinel;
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
        // Other kinds are left alone, but the step still digests as a null result.
        if (target.live.kind != kPlain) break;
        uint8_t* old = reinterpret_cast<uint8_t*>(target.live.address);
        result = HeapRealloc(&MainHeap, old, step.size);
        if (result == nullptr) {
          // A refused realloc must leave the old block and its contents in place.
          lost_contents += 1 - unchanged(old, target.size, target.tag);
        } else {
          // Only the shared prefix survives: from 100 to 40 bytes, 40 are checked. The refill
          // below then marks any grown part with the same tag.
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
        // The last entry fills the hole. This order matters, since later steps choose their
        // targets by index.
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
    digest.add(trace_offset(result));
    if (checked) {
      // The counts enter the digest, so checked and unchecked runs give different values.
      digest.add(HeapUsedBlocks(&MainHeap));
      digest.add(HeapFreeBlocks(&MainHeap));
      if (first_broken == kNull && !heap_ring_sound(&MainHeap)) first_broken = n;
    }
    if ((n + 1) % kDigestEvery == 0) result_put(digest.value);
  }
  result_put(first_broken);
  result_put(lost_contents);
  put_heap_counts(&MainHeap);
}
