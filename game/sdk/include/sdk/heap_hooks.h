/* Where operator new and delete take their memory: the game heap installs its allocator
   here once it exists. A new without an allocator, or one that fails, is fatal. */
#ifndef SDK_HEAP_HOOKS_H
#define SDK_HEAP_HOOKS_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef void* (*SdkAllocate)(size_t size);
typedef void (*SdkRelease)(void* block);

void sdk_set_heap(SdkAllocate allocate, SdkRelease release);
/* What operator new and delete call. */
void* sdk_heap_allocate(size_t size);
void sdk_heap_release(void* block);

SDK_EXTERN_C_END

#endif
