// The back end's file requests: opens, reads and closes of streamed sound files queued by
// their owners (the ATRAC3 slots) and served in order by one worker thread that waits for the
// disc, retries and reopens.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kZqvFreqOpen = 0, kZqvFreqClose = 1, kZqvFreqRead = 2 };

struct ZqvFileRequest {
  int32_t owner;      // -1 after a cancel
  int32_t operation;  // -1 after a cancel
  const char* path;
  int32_t* descriptor;  // the close's descriptor itself, as a word
  int32_t offset;       // the open's length address, as a word
  void* destination;
  int32_t bytes;
  int32_t file_length;
  int32_t cancel;
};
static_assert(sizeof(ZqvFileRequest) == 36, "ZqvFileRequest");

// The sceIoOpen result of a file that does not exist: the open ends at once.
enum { kZqvNoSuchFile = (int32_t)0x80010002 };

void zqvFreqRequestOpen(int owner, const char* path, int32_t* descriptor, int32_t* length);
void zqvFreqRequestRead(int owner, const char* path, int32_t* descriptor, int offset,
                        void* destination, int bytes, int file_length);
int zqvFreqRequestClose(int owner, const char* path, int descriptor);
int zqvFreqCancel(int owner);
int zqvFreqIsBusy(int owner, int wait);

SDK_EXTERN_C_END
