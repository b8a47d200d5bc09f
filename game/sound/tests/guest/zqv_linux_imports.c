/* The zqv library's kernel calls in the Linux build of its tools program: one thread, so
   lightweight mutexes always succeed and interrupts need no suspension (its semaphores are
   the test programs' common stand-ins). */
#include "sdk/sync.h"
#include "sdk/thread.h"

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
