#include "sdk/memory.h"

#include "sdk/system_memory.h"

/* The block id sits in the word below the returned address; the partition's blocks are
   256-byte aligned, so `alignment` bytes in front hold it. */
enum { kLargestAlignment = 256, kSmallestOffset = 16 };

void* memalign(size_t alignment, size_t size) {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > kLargestAlignment) {
    return 0;
  }
  const size_t offset = alignment < kSmallestOffset ? kSmallestOffset : alignment;
  if (size > 0xFFFFFFFFu - offset) return 0;
  const SceUID block = sceKernelAllocPartitionMemory(kPartitionUser, "libc block", kBlockLow,
                                                     (SceSize)(size + offset), 0);
  if (block < 0) return 0;
  unsigned char* head = sceKernelGetBlockHeadAddr(block);
  unsigned char* area = head + offset;
  ((SceUID*)area)[-1] = block;
  return area;
}

void free(void* block) {
  if (block) sceKernelFreePartitionMemory(((SceUID*)block)[-1]);
}
