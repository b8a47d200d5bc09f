/* The zqv library's kernel calls in the Linux build of its tools program: one thread, so
   semaphores and lightweight mutexes always succeed and interrupts need no suspension. */
#include "sdk/sync.h"
#include "sdk/thread.h"

SceUID sceKernelCreateSema(const char* name, SceUInt attributes, int initial, int maximum,
                           void* options) {
  (void)name, (void)attributes, (void)initial, (void)maximum, (void)options;
  return 1;
}

int sceKernelDeleteSema(SceUID semaphore) { return semaphore > 0 ? 0 : -1; }
int sceKernelSignalSema(SceUID semaphore, int count) { return semaphore > 0 && count > 0 ? 0 : -1; }
int sceKernelWaitSema(SceUID semaphore, int count, SceUInt* timeout) {
  (void)timeout;
  return semaphore > 0 && count > 0 ? 0 : -1;
}

int sceKernelCreateLwMutex(SceLwMutexWorkarea* work, const char* name, SceUInt attributes,
                           int count, void* options) {
  (void)name, (void)attributes, (void)options;
  work->words[0] = count;
  return 0;
}

int sceKernelDeleteLwMutex(SceLwMutexWorkarea* work) {
  (void)work;
  return 0;
}

int sceKernelLockLwMutex(SceLwMutexWorkarea* work, int count, SceUInt* timeout) {
  (void)timeout;
  work->words[0] += count;
  return 0;
}

int sceKernelUnlockLwMutex(SceLwMutexWorkarea* work, int count) {
  work->words[0] -= count;
  return 0;
}

unsigned int sceKernelCpuSuspendIntr(void) { return 1; }
void sceKernelCpuResumeIntr(unsigned int state) { (void)state; }
SceUID sceKernelGetThreadId(void) { return 1; }
