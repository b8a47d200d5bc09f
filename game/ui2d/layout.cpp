#include "ui2d/layout.h"

#include "core/base/heap.h"

extern "C" {

// No command makes a part live yet, so there is nothing to walk.
void LytUpdateParts(void*, SeqContext*, uint32_t, uint32_t, uint32_t, uint32_t) {}

void LytFreeBlock(void* block) {
  if (block != nullptr) HeapFree(&MainHeap, block);
}

}  // extern "C"
