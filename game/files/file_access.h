// The file layer: a file below the game's data folder comes from the first place that has
// it: the open packs, the file data bank, then the source chosen at start-up (the disc).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum FileSourceValue : int16_t {
  kFileSourceHost = 0,
  kFileSourceDisc = 1,
  kFileSourceNone = 3,
  kFileSourceFlash = 4
};

enum : uint32_t {
  kSysFlagDiscReady = 0x100000,
  kSysFlagPackRead = 0x400000,
  kFileLoadModeMask = 0xF,
  kFileLoadPadded = 0x10  // size rounded up to 4 with `extra` bytes added to the block
};

enum FileLoadMode : uint32_t {
  kFileLoadHeap = 0,
  kFileLoadAligned = 1,
  kFileLoadTop = 2,
  kFileLoadVram = 3
};

extern int16_t GameFileSource;
extern uint32_t GameFileLastSize;

// "disc0:/PSP_GAME/USRDIR/" and the "%sdata/%s" of every disc path.
extern const char kDiscRoot[];
// Writes "disc0:/PSP_GAME/USRDIR/data/" + path into `out` (256 bytes, cut when longer).
void DiscDataPath(char* out, const char* path);

void FileSetSource(int16_t source);
uint32_t FileSize(const char* path);
uint32_t FileRead(const char* path, void* buffer);
uint32_t FileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size);
void* FileLoad(const char* path, uint32_t mode, uint32_t extra);
void* FileLoadHeap(const char* path);
void* FileLoadSys(const char* path);
uint32_t FileLastSize(void);

uint32_t DiscFileSize(const char* path);
uint32_t DiscFileRead(const char* path, void* buffer);
uint32_t DiscFileReadRetry(const char* path, void* buffer);
uint32_t HostFileSize(const char* path);
uint32_t HostFileRead(const char* path, void* buffer);
uint32_t HostFileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size);
uint32_t FlashFileSize(const char* path);
uint32_t FlashFileRead(const char* path, void* buffer);
uint32_t FlashFileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size);

int UmdCheckReady(void);
int UmdDriveCallback(int count, int state, void* common);

SDK_EXTERN_C_END
