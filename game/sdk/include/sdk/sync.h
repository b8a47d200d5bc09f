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

/* Event flags: a 32-bit pattern that waiters wait on. Wait modes: WAIT_OR (any bit, else
   all), then the bits cleared on wake: CLEAR_ALL or CLEAR_PATTERN. Attribute 0x200 lets
   several threads wait. */
enum { EVF_WAIT_AND = 0, EVF_WAIT_OR = 1, EVF_CLEAR_ALL = 0x10, EVF_CLEAR_PATTERN = 0x20 };
enum { EVF_MULTIPLE_WAITERS = 0x200 };
SceUID sceKernelCreateEventFlag(const char* name, SceUInt attributes, SceUInt bits, void* options);
int sceKernelDeleteEventFlag(SceUID flag);
int sceKernelSetEventFlag(SceUID flag, SceUInt bits);
int sceKernelClearEventFlag(SceUID flag, SceUInt bits);
/* A null `timeout` waits for ever; `out` (may be null) gets the bits as they were. */
int sceKernelWaitEventFlag(SceUID flag, SceUInt bits, SceUInt mode, SceUInt* out, SceUInt* timeout);
/* The wait's test without waiting: 0 when satisfied (and cleared by the mode), else an
   error; `out` gets the bits either way. */
int sceKernelPollEventFlag(SceUID flag, SceUInt bits, SceUInt mode, SceUInt* out);

/* A lightweight mutex in a 32-byte work area of the caller's; `count` is the initial lock
   count. */
typedef struct SceLwMutexWorkarea {
  int words[8];
} SceLwMutexWorkarea;
int sceKernelCreateLwMutex(SceLwMutexWorkarea* work, const char* name, SceUInt attributes,
                           int count, void* options);
int sceKernelDeleteLwMutex(SceLwMutexWorkarea* work);
int sceKernelLockLwMutex(SceLwMutexWorkarea* work, int count, SceUInt* timeout);
int sceKernelUnlockLwMutex(SceLwMutexWorkarea* work, int count);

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
