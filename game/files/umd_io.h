// Disc reads of the game module: one semaphore serialises them, each waits for the drive,
// recoverable errors are retried and final ones end at once.
#pragma once

#include <stdint.h>

#include "core/base/sys_work.h"
#include "sdk/types.h"
#include "sdk/umd.h"

SDK_EXTERN_C_BEGIN

extern SceUID UmdIoSema;

enum { kUmdIoRetriesWhileReady = 3 };

// After an error outside a call's final list: while the drive is not ready or a power event
// runs, waits 1 s and gives 1; otherwise the same until the third error, which prints
// "disc WHAT failed" and gives 0 (the caller then takes the error as final).
int UmdIoRetry(const char* what, int result, int* left);

// Creates "UMD_SAMPLE_IO_SEMA" unless it exists; 0 or the error.
int UmdIoInit(void);
void UmdIoTerm(void);
int UmdIoOpen(const char* path, int flags, int mode);
int UmdIoRead(SceUID file, void* buffer, SceSize size);
int UmdIoReadSync(SceUID file, void* buffer, SceSize size);
int UmdIoReadAsyncStart(SceUID file, void* buffer, SceSize size);

SDK_EXTERN_C_END

// What the disc retries share. Inline, so that each caller's code makes the same calls of the
// drive and the file functions as a loop of its own would.

// The power flags of a power event (suspend, resume, a battery change): disc calls fail
// while one runs.
constexpr uint32_t kUmdIoPowerEventBits = 0x1E1;
inline bool UmdIoPowerEventRunning() { return (GameSysWork.power_flags & kUmdIoPowerEventBits) != 0; }

// The errors of an open or a status query that no retry mends: no such file, a bad argument
// and the like.
constexpr uint32_t kUmdIoOpenFinalErrors[] = {0x80010002, 0x8001000C, 0x80010013,
                                              0x80010016, 0x8001005B, 0x8001B002};
inline bool UmdIoOpenErrorFinal(int result) {
  for (uint32_t error : kUmdIoOpenFinalErrors) {
    if (static_cast<uint32_t>(result) == error) return true;
  }
  return false;
}

// Unless the drive is ready, waits until it is (serving callbacks meanwhile when asked); the
// wait's error, or 0.
inline int UmdIoWaitReady(bool callbacks) {
  if ((sceUmdGetDriveStat() & SCE_UMD_READY) != 0) return 0;
  const int result = callbacks ? sceUmdWaitDriveStatCB(SCE_UMD_READY, 0) : sceUmdWaitDriveStat(SCE_UMD_READY);
  return result < 0 ? result : 0;
}

// The retry loop of opens and status queries: waits for the drive (serving callbacks), makes
// the attempt and repeats through UmdIoRetry until its result is 0 or more or a final open
// error. That result, or the drive wait's error.
template <typename Attempt>
int UmdIoRetrying(const char* what, Attempt attempt) {
  int left = kUmdIoRetriesWhileReady;
  for (;;) {
    int result = UmdIoWaitReady(true);
    if (result < 0) return result;
    result = attempt();
    if (result >= 0 || UmdIoOpenErrorFinal(result)) return result;
    if (UmdIoRetry(what, result, &left) == 0) return result;
  }
}
