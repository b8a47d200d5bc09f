// The boot loading phase: the four common packs, the attachment name tables, the
// "first_read" thread that loads the system modules, and the boot wait.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t { kBootPackTag = 0x2000, kBattleBootBit = 0x20 };

// The two model-table words cleared at boot.
extern uint32_t GameModelTableWords[2];
extern void* AttachNameTable;
extern void* AttachMatNameTable;
// The bytes each name file holds (0 while it is not loaded).
extern uint32_t AttachNameTableSize;
extern uint32_t AttachMatNameTableSize;

int GameBoot(int skip);
// Reads one pack in resident mode, polling every 20 ms, and finishes it under the boot tag.
int GameLoadPackSync(const char* path);
int FirstReadThread(SceSize args, void* argp);
void GameBootWait(int unused);
void AttachNamesLoad(void);
void AttachNamesFree(void);

SDK_EXTERN_C_END
