/* Thread calls of the system (ThreadManForUser), served by the host through import stubs. */
#ifndef SDK_THREAD_H
#define SDK_THREAD_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* A thread's entry: the length and address of its argument block (a0, a1); its result is
   the thread's exit status. */
typedef int (*SceKernelThreadEntry)(SceSize args, void* argp);

/* Returns the new thread's id, or a negative error code. `options` may be null. */
SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int priority,
                             int stack_size, SceUInt attributes, void* options);
/* Copies `args` bytes from `argp` onto the new thread's stack and makes it ready. */
int sceKernelStartThread(SceUID thread, SceSize args, void* argp);
/* Waits until the thread has ended; a null `timeout` waits for ever. */
int sceKernelWaitThreadEnd(SceUID thread, SceUInt* timeout);
/* Thread 0 is the calling thread. */
int sceKernelChangeThreadPriority(SceUID thread, int priority);
/* Sleeps the calling thread for at least `microseconds` of system time. */
int sceKernelDelayThreadCB(SceUInt microseconds);
/* Sleeps the calling thread for at least `microseconds` of system time; no callback runs. */
int sceKernelDelayThread(SceUInt microseconds);
/* Another thread off the processor until its resume (a waiting thread keeps its wait). */
int sceKernelSuspendThread(SceUID thread);
int sceKernelResumeThread(SceUID thread);
/* Ends another thread; the delete form frees it too. */
int sceKernelTerminateThread(SceUID thread);
int sceKernelTerminateDeleteThread(SceUID thread);
/* A dormant thread's exit status, or the error (0x80020198 for an unknown thread). */
int sceKernelGetThreadExitStatus(SceUID thread);
/* Deletes a dormant thread. */
int sceKernelDeleteThread(SceUID thread);
/* The bytes of the thread's stack no call has reached yet; thread 0 is the calling one. */
int sceKernelGetThreadStackFreeSize(SceUID thread);
/* The calling thread's id. */
SceUID sceKernelGetThreadId(void);
/* The low 32 bits of the system clock in microseconds. */
unsigned int sceKernelGetSystemTimeLow(void);

/* Clears then sets attribute bits of the calling thread (0x4000: it may use the vector
   unit). */
int sceKernelChangeCurrentThreadAttr(SceUInt clear, SceUInt set);
/* The calling thread's priority. */
int sceKernelGetThreadCurrentPriority(void);
/* A callback that runs on the creating thread while it waits with a CB call. */
typedef int (*SceKernelCallbackFunction)(int count, int argument, void* common);
SceUID sceKernelCreateCallback(const char* name, SceKernelCallbackFunction function, void* common);
/* Runs the calling thread's pending callbacks. */
int sceKernelCheckCallback(void);
void sceKernelDcacheWritebackAll(void);
/* Suspends interrupts; the returned state goes back to sceKernelCpuResumeIntr. */
unsigned int sceKernelCpuSuspendIntr(void);
void sceKernelCpuResumeIntr(unsigned int state);
void sceKernelDcacheWritebackInvalidateAll(void);

/* Fixed-size pools: `blocks` blocks of `block_size` bytes from memory partition `partition`. */
SceUID sceKernelCreateFpl(const char* name, int partition, SceUInt attributes,
                          SceSize block_size, SceSize blocks, void* options);
/* Takes a block of the pool into *block, waiting for one; a null `timeout` waits for ever. */
int sceKernelAllocateFplCB(SceUID pool, void** block, SceUInt* timeout);

/* Variable-size pools of `size` bytes from memory partition `partition`. */
SceUID sceKernelCreateVpl(const char* name, int partition, SceUInt attributes, SceSize size, void* options);
int sceKernelAllocateVpl(SceUID pool, SceSize size, void** block, SceUInt* timeout);
int sceKernelFreeVpl(SceUID pool, void* block);
int sceKernelDeleteVpl(SceUID pool);

SDK_EXTERN_C_END

#endif
