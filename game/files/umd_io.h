// Disc reads of the game module: one semaphore serialises them, each waits for the drive,
// recoverable errors are retried and final ones end at once.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

extern SceUID UmdIoSema;

enum { kUmdIoRetriesWhileReady = 3 };

// After an error outside a call's final list: while the drive is not ready or a power event
// runs, waits 1 s and gives 1; otherwise the same until the third error, which prints
// "disc WHAT failed" and gives 0 (the caller then takes the error as final).
int UmdIoRetry(const char* what, int result, int* left);

// 1 for an error of an open or a status query that no retry mends (no such file, a bad
// argument and the like), else 0.
int UmdIoOpenErrorFinal(int result);

// Unless the drive is ready, waits until it is (callbacks served while waiting when
// `callbacks` is not 0); the wait's error, or 0.
int UmdIoWaitReady(int callbacks);

// 1 while a power event (suspend, resume, a battery change) runs: disc calls fail meanwhile.
int UmdIoPowerEventRunning(void);

// The retry loop of opens and status queries: waits for the drive (callbacks served), calls
// `attempt` with `context`, and repeats through UmdIoRetry until the result is 0 or more or
// a final open error. The result, or the drive wait's error.
int UmdIoRetrying(const char* what, int (*attempt)(void* context), void* context);

// Creates "UMD_SAMPLE_IO_SEMA" unless it exists; 0 or the error.
int UmdIoInit(void);
void UmdIoTerm(void);
int UmdIoOpen(const char* path, int flags, int mode);
int UmdIoRead(SceUID file, void* buffer, SceSize size);
int UmdIoReadSync(SceUID file, void* buffer, SceSize size);
int UmdIoReadAsyncStart(SceUID file, void* buffer, SceSize size);

SDK_EXTERN_C_END
