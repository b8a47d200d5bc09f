/* Memory calls of the system (SysMemUserForUser), served by the host through import stubs. */
#ifndef SDK_SYSTEM_MEMORY_H
#define SDK_SYSTEM_MEMORY_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kPartitionUser = 2, kBlockLow = 0, kBlockAlignedLow = 3 };

/* Returns the block's id, or a negative error code; `place` is the alignment of the aligned
   block types. */
SceUID sceKernelAllocPartitionMemory(SceUID partition, const char* name, int type, SceSize size,
                                     void* place);
int sceKernelFreePartitionMemory(SceUID block);
void* sceKernelGetBlockHeadAddr(SceUID block);
/* Writes the text to the system's debug output. */
int sceKernelPrintf(const char* format, ...);

SDK_EXTERN_C_END

#endif
