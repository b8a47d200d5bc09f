// The zqv library's PSP back end: the library lock, mutexes and thread services every layer
// uses.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

// The library lock's kinds (`zqv-psp-di-sema`): 0 interrupts suspended (nestable), 1 the
// "zqv-di-sema" semaphore, 2 the "zqv-di-lwmutex" lightweight mutex. Other kinds take the
// semaphore.
enum { kZqvLockInterrupts = 0, kZqvLockSemaphore = 1, kZqvLockLwMutex = 2 };

// Creates the lock's semaphore and lightweight mutex and selects the kind: 1, or 0 (with
// nothing left behind) when either cannot be made.
int zqvPspLockInit(int kind);
void zqvPspLockTerm(void);
void zqvPspLock(void);
void zqvPspUnlock(void);

// A mutex: a 4-byte library block holding a semaphore (initial 1, maximum 1); null on failure.
// The other three accept null and then do nothing.
struct ZqvMutex {
  int32_t semaphore;
};
ZqvMutex* zqvPspMutexCreate(const char* name);
void zqvPspMutexDelete(ZqvMutex* mutex);
void zqvPspMutexLock(ZqvMutex* mutex);
void zqvPspMutexUnlock(ZqvMutex* mutex);

int zqvPspGetThreadId(void);

SDK_EXTERN_C_END

