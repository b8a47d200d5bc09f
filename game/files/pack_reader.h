// Start-up of files and packs, and the asynchronous pack reader: a short-lived "FPACK_READ"
// thread reads one whole pack from its place on the raw disc, checks it and hands it back.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum FpackReadState : int32_t {
  kFpackReadIdle = 0,
  kFpackReadStarted = 1,
  kFpackReadReading = 2,
  kFpackReadFinished = 4
};

enum : uint32_t {
  kFpackReaderMode = 8,  // OR-ed into the caller's mode: the pack lies in the reader's buffer
  kFpackReadAttempts = 3,
  kFpackTagDefault = 0xFFFFFFFFu
};

struct FpackAsyncRead {
  int32_t done;
  int32_t state;
  int32_t descriptor;
  int32_t read_size;  // 2048-byte sectors for the disc; 0 when nothing was read
  uint32_t mode;
  int32_t result;  // the 1-based pack index, -1 until a pack is open
  int32_t byte_size;
  char name[128];
  void* buffer;
  SceUID thread;
};
static_assert(sizeof(FpackAsyncRead) == 164);

extern FpackAsyncRead GameFpackRead;
extern uint32_t GameInstalledUse;

void FpackInitDisc(int16_t source);
int FpackReadStart(const char* name, uint32_t mode);
int FpackReadPoll(void);
int FpackReadFinish(uint32_t tag);
// Starts a read, polls it every 20 ms until it is done and finishes it under the tag; the
// pack's index.
int FpackReadSync(const char* name, uint32_t mode, uint32_t tag);
int FpackReadThread(SceSize args, void* argp);
int InstalledUseGet(void);
void InstalledUseSet(int flag);
// The installed copy's compact file name of a 2D pack path, or null.
const char* InstalledPackName(const char* path);

SDK_EXTERN_C_END
