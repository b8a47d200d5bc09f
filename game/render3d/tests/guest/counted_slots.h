// Allocators over the main heap that count each slot's live blocks, so that a test sees every
// block given back exactly once; the image library's three slots and the model library's
// three, each numbered from where the program puts them.
#pragma once

#include "core/base/heap.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"

inline int32_t CountedBlocks[6];

// Slot 1 of either library takes aligned blocks, as the game's start-up gives it.
template <int Counter, bool Aligned>
void* counted_alloc(uint32_t size) {
  void* block = Aligned ? HeapAllocAligned(&MainHeap, size) : HeapAlloc(&MainHeap, size);
  if (block != nullptr) ++CountedBlocks[Counter];
  return block;
}

template <int Counter>
void counted_free(void* block) {
  --CountedBlocks[Counter];
  HeapFree(&MainHeap, block);
}

// A fresh main heap over `area` and the counters at 0; the heap's used blocks.
inline uint32_t counted_heap_init(void* area, uint32_t bytes) {
  HeapInit(&MainHeap, area, bytes - 16);
  for (int32_t& count : CountedBlocks) count = 0;
  return HeapUsedBlocks(&MainHeap);
}

// The image slots counted from counter `First`.
template <int First>
void count_image_slots() {
  ImgSetAllocators(counted_alloc<First, false>, counted_free<First>);
  ImgSetAllocator(counted_alloc<First + 1, true>, counted_free<First + 1>);
  ImgSetVideoAllocator(counted_alloc<First + 2, false>, counted_free<First + 2>);
}

// The model slots counted from counter `First`.
template <int First>
void count_model_slots() {
  GmoSetAllocator(counted_alloc<First, false>, counted_free<First>);
  GmoSetListAllocator(counted_alloc<First + 1, true>, counted_free<First + 1>);
  GmoSetVideoAllocator(counted_alloc<First + 2, false>, counted_free<First + 2>);
}
