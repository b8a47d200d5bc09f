// The small file-handle layer of the music streaming and the movie player: "disc0:" files go
// through the disc reads with their waits, the others through the plain file calls.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FileHandle {
  int32_t descriptor;
  char device[8];  // "disc0:", "host0:" or "ms0:"
};
static_assert(sizeof(FileHandle) == 12);

// 1 with the device recorded (for "disc0:" the disc-read semaphore made), or -1.
int FileHandleInit(FileHandle* handle, const char* path);
// "disc0:" paths give 1 whatever the descriptor; the host serves no asynchronous open, so
// "host0:" and "ms0:" paths give -1 as every other path does.
int FileHandleOpen(int32_t* descriptor, const char* path, int flags);
int FileHandleClose(FileHandle* handle);
int FileHandleTerm(FileHandle* handle);
int FileHandleRead(FileHandle* handle, void* buffer, SceSize size);
int FileHandleReadCb(FileHandle* handle, void* buffer, SceSize size);
int FileHandleReadAsync(FileHandle* handle, void* buffer, SceSize size);
long long FileSeek(FileHandle* handle, long long position, int whence);
int FileHandleWaitAsync(FileHandle* handle, long long* result);
int FileHandlePollAsync(FileHandle* handle, long long* result);

SDK_EXTERN_C_END
