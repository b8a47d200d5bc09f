/* Semaphores and module loading (ThreadManForUser, ModuleMgrForUser), served by the host
   through import stubs; callbacks and the data cache are in sdk/thread.h. */
#ifndef SDK_SYNC_H
#define SDK_SYNC_H

#include "sdk/thread.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

SceUID sceKernelCreateSema(const char* name, SceUInt attributes, int initial, int maximum,
                           void* options);
int sceKernelDeleteSema(SceUID semaphore);
int sceKernelSignalSema(SceUID semaphore, int count);
/* A null `timeout` waits for ever. */
int sceKernelWaitSema(SceUID semaphore, int count, SceUInt* timeout);
int sceKernelWaitSemaCB(SceUID semaphore, int count, SceUInt* timeout);

/* Ends the calling thread with `status` and deletes it. */
int sceKernelExitDeleteThread(int status);

/* The load options of sceKernelLoadModule. */
typedef struct SceKernelLMOption {
  SceSize size;
  SceUID text_partition;
  SceUID data_partition;
  SceUInt flags;
  char position;
  char access;
  char reserved[2];
} SceKernelLMOption;

SceUID sceKernelLoadModule(const char* path, int flags, SceKernelLMOption* option);
int sceKernelStartModule(SceUID module, SceSize args, void* argp, int* status, void* option);

SDK_EXTERN_C_END

#endif
