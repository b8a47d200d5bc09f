// The library lock in its three kinds, the mutexes of the layers and the thread id.
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Guards the sound library's shared state with one library-wide lock, whose kind is picked at
// zqvPspLockInit: suspended interrupts, a lightweight mutex or a semaphore. Lock and unlock both
// switch on the stored kind, so it must not change between a matching pair. Separately, small
// heap-allocated mutexes, each around a semaphore, serve callers that need a lock of their own.
constexpr char kSource[] = "zqvpsp.cpp";

struct LockState {
  int kind;
  SceUID semaphore;  // -1 when none
  uint32_t nesting;  // kind 0: the nesting of interrupt suspensions
  unsigned int saved_interrupts;
};

LockState lock = {kZqvLockInterrupts, -1, 0, 0};
SceLwMutexWorkarea lw_mutex;
bool lw_mutex_made = false;

}  // namespace

extern "C" {

// Makes both the semaphore and the mutex whatever the kind, so a failure of either ends in
// zqvPspLockTerm, which deletes what exists and falls back to the interrupt kind.
int zqvPspLockInit(int kind) {
  lock = {kind, -1, 0, 0};
  lock.semaphore = sceKernelCreateSema("zqv-di-sema", 0, 1, 1, nullptr);
  if (lock.semaphore < 0) {
    ZQV_ERROR(kSource, "failed to create DI sema\n");
    zqvPspLockTerm();
    return 0;
  }
  if (sceKernelCreateLwMutex(&lw_mutex, "zqv-di-lwmutex", 0, 0, nullptr) < 0) {
    ZQV_ERROR(kSource, "failed to create DI lwmutex\n");
    zqvPspLockTerm();
    return 0;
  }
  lw_mutex_made = true;
  return 1;
}

void zqvPspLockTerm(void) {
  if (lw_mutex_made) sceKernelDeleteLwMutex(&lw_mutex);
  lw_mutex_made = false;
  if (lock.semaphore >= 0) sceKernelDeleteSema(lock.semaphore);
  lock = {kZqvLockInterrupts, -1, 0, 0};
}

void zqvPspLock(void) {
  switch (lock.kind) {
    case kZqvLockInterrupts: {
      const unsigned int state = sceKernelCpuSuspendIntr();
      // Only the outermost call saves the state: an inner one would record interrupts as already
      // off, and the last unlock would leave them off. Two locks and two unlocks take nesting
      // through 1, 2, 1, 0, and interrupts resume at 0.
      if (lock.nesting++ == 0) lock.saved_interrupts = state;
      break;
    }
    case kZqvLockLwMutex:
      sceKernelLockLwMutex(&lw_mutex, 1, nullptr);
      break;
    default:
      sceKernelWaitSema(lock.semaphore, 1, nullptr);
      break;
  }
}

void zqvPspUnlock(void) {
  switch (lock.kind) {
    case kZqvLockInterrupts:
      if (lock.nesting > 0 && --lock.nesting == 0) sceKernelCpuResumeIntr(lock.saved_interrupts);
      break;
    case kZqvLockLwMutex:
      sceKernelUnlockLwMutex(&lw_mutex, 1);
      break;
    default:
      sceKernelSignalSema(lock.semaphore, 1);
      break;
  }
}

// Null when either the memory or the semaphore can't be had; delete, lock and unlock accept that
// null and do nothing.
ZqvMutex* zqvPspMutexCreate(const char* name) {
  auto* mutex = static_cast<ZqvMutex*>(zqvMemAlloc(sizeof(ZqvMutex), 0));
  if (mutex == nullptr) return nullptr;
  mutex->semaphore = sceKernelCreateSema(name, 0, 1, 1, nullptr);
  if (mutex->semaphore < 0) {
    zqvMemFree(mutex);
    return nullptr;
  }
  return mutex;
}

void zqvPspMutexDelete(ZqvMutex* mutex) {
  if (mutex == nullptr) return;
  sceKernelDeleteSema(mutex->semaphore);
  zqvMemFree(mutex);
}

void zqvPspMutexLock(ZqvMutex* mutex) {
  if (mutex != nullptr) sceKernelWaitSema(mutex->semaphore, 1, nullptr);
}

void zqvPspMutexUnlock(ZqvMutex* mutex) {
  if (mutex != nullptr) sceKernelSignalSema(mutex->semaphore, 1);
}

int zqvPspGetThreadId(void) { return sceKernelGetThreadId(); }

}  // extern "C"
