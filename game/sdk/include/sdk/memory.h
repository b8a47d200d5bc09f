/* The C library's block allocator of the SDK layer: aligned blocks of the user partition
   (sceKernelAllocPartitionMemory), each its own partition block. */
#ifndef SDK_MEMORY_H
#define SDK_MEMORY_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* A block of `size` bytes at a multiple of `alignment` (a power of two up to 256), or null
   when the partition cannot hold it. */
void* memalign(size_t alignment, size_t size);
/* Gives a block of memalign back; null is ignored. */
void free(void* block);

SDK_EXTERN_C_END

#endif
