// The game heap as a guest program: the edge cases of the heap and pools, then the random
// trace of heap_trace.h on the main heap, the ring walked after every operation.
#include "core/base/heap.h"
#include "guest_test.h"
#include "heap_trace.h"
#include "heap_trace_run.h"
#include "sdk/string.h"

using namespace heap_trace;

namespace {

void edge_cases() {
  Heap heap;
  // A fresh heap: one free block; the largest free leaves room for two headers.
  HeapInit(&heap, trace_area, 1024);
  put_heap_counts(&heap);

  // A remainder of 64 stays with the block, one of 80 is split off.
  HeapInit(&heap, trace_area, 16 + 256 + 64);
  void* whole = HeapAlloc(&heap, 250);
  result_put(trace_offset(whole));
  result_put(HeapBlockSize(&heap, whole));
  put_heap_counts(&heap);
  HeapInit(&heap, trace_area, 16 + 256 + 80);
  void* split = HeapAlloc(&heap, 256);
  result_put(HeapBlockSize(&heap, split));
  put_heap_counts(&heap);

  // Freeing three neighbours middle, left, right leaves one free block.
  HeapInit(&heap, trace_area, 4096);
  void* left = HeapAlloc(&heap, 100);
  void* middle = HeapAlloc(&heap, 100);
  void* right = HeapAlloc(&heap, 100);
  HeapFree(&heap, middle);
  HeapFree(&heap, left);
  HeapFree(&heap, right);
  put_heap_counts(&heap);
  result_put(heap_ring_sound(&heap));

  // An aligned block: above its payload on 64 bytes; its free frees the whole block.
  HeapInit(&heap, trace_area, 4096);
  void* aligned = HeapAllocAligned(&heap, 100);
  result_put(trace_offset(aligned));
  result_put(HeapBlockSize(&heap, aligned));
  result_put(static_cast<uint32_t*>(aligned)[-2]);
  put_heap_counts(&heap);
  HeapFree(&heap, aligned);
  put_heap_counts(&heap);

  // A top block ends the largest free block; one that does not fit with 32 to spare is null.
  HeapInit(&heap, trace_area, 4096);
  void* top = HeapAllocTop(&heap, 100);
  result_put(trace_offset(top));
  put_heap_counts(&heap);
  result_put(trace_offset(HeapAllocTop(&heap, HeapLargestFree(&heap) + 64)));
  put_heap_counts(&heap);

  // Growing into a free neighbour keeps the address; a failed grow keeps the block.
  HeapInit(&heap, trace_area, 4096);
  uint8_t* grown = static_cast<uint8_t*>(HeapAlloc(&heap, 64));
  void* gap = HeapAlloc(&heap, 512);
  void* after = HeapAlloc(&heap, 64);
  for (int i = 0; i < 64; ++i) grown[i] = static_cast<uint8_t>(i + 1);
  HeapFree(&heap, gap);
  void* regrown = HeapRealloc(&heap, grown, 320);
  result_put(trace_offset(regrown));
  result_put(HeapBlockSize(&heap, regrown));
  uint32_t kept = 0;
  for (int i = 0; i < 64; ++i) kept += grown[i] == i + 1;
  result_put(kept);
  put_heap_counts(&heap);
  result_put(trace_offset(HeapRealloc(&heap, regrown, 3500)));
  kept = 0;
  for (int i = 0; i < 64; ++i) kept += grown[i] == i + 1;
  result_put(kept);
  put_heap_counts(&heap);
  result_put(heap_ring_sound(&heap));
  result_put(trace_offset(after));

  // Sizes whose sums wrap at 32 bits are refused.
  result_put(trace_offset(HeapAlloc(&heap, 0xFFFFFFF8u)));
  result_put(trace_offset(HeapAllocAligned(&heap, 0xFFFFFFD0u)));
  result_put(trace_offset(HeapAllocTop(&heap, 0xFFFFFFF0u)));
  result_put(trace_offset(HeapRealloc(&heap, regrown, 0xFFFFFFF8u)));
  put_heap_counts(&heap);

  // Pools: items in address order, the last put is the next got, an empty pool gives null.
  HeapInit(&MainHeap, trace_area, 4096);
  ItemPool* pool = HeapPoolCreate(3, 20);
  result_put(trace_offset(pool));
  result_put(HeapBlockSize(&MainHeap, pool));
  void* items[3];
  for (void*& item : items) {
    item = ItemPoolGet(pool);
    result_put(trace_offset(item));
  }
  result_put(trace_offset(ItemPoolGet(pool)));
  ItemPoolPut(pool, items[1]);
  result_put(trace_offset(ItemPoolGet(pool)));
  ItemPool* aligned_pool = HeapPoolCreateAligned(2, 8);
  result_put(trace_offset(aligned_pool));
  result_put(trace_offset(ItemPoolGet(aligned_pool)));
  result_put(trace_offset(HeapPoolCreate(0x10000000u, 0x100)));
  result_put(trace_offset(HeapPoolCreate(0, 8)));
  HeapPoolDestroyAligned(aligned_pool);
  HeapFree(&MainHeap, pool);
  put_heap_counts(&MainHeap);

  // Ownership: the addresses allocations returned while their blocks are in use, nothing
  // else (a freed block, the inside of a block, a plain block's header, an aligned block's
  // own payload, null, another heap's block).
  HeapInit(&MainHeap, trace_area, 4096);
  HeapInit(&heap, trace_area + 4096, 1024);
  uint8_t* plain = static_cast<uint8_t*>(HeapAlloc(&MainHeap, 40));
  uint8_t* lined = static_cast<uint8_t*>(HeapAllocAligned(&MainHeap, 40));
  void* freed = HeapAlloc(&MainHeap, 40);
  HeapFree(&MainHeap, freed);
  void* elsewhere = HeapAlloc(&heap, 40);
  const void* lined_payload = reinterpret_cast<void*>(reinterpret_cast<uint32_t*>(lined)[-1]);
  const void* asked[] = {plain,      lined,         freed,   plain + 16,
                         plain - 16, lined_payload, nullptr, elsewhere};
  for (const void* address : asked) result_put(static_cast<uint32_t>(HeapOwnsBlock(&MainHeap, address)));
}

}  // namespace

extern "C" void test_main(void) {
  result_put(reinterpret_cast<uintptr_t>(trace_area));
  edge_cases();
  run_heap_trace(kOperations, false, true);
}
