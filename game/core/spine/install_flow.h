// The data install flow of MainState 9: the offer to copy the game's data from the disc to
// the memory stick through the system's game-data install utility, the question before an
// existing copy is overwritten, help when the medium lacks room, and the outcome's message.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kInstallParamBytes = 1424,
  kInstallNeededBytes = 145588224,  // 0x08AD8000
  kInstallNoRoom = 0x80111902,
  kInstallRoomRetries = 3,
};

enum InstallRunResult : int32_t {
  kInstallDone = 1,
  kInstallCancelled = 2,
  kInstallLacksRoom = -1,
  kInstallFailed = -100,
};

// The install utility's parameter block.
struct InstallParams {
  uint32_t size;
  uint32_t language;
  uint32_t button_swap;
  int32_t priorities[4];  // graphics, access, font, sound
  uint32_t result;        // +0x1C, written by the utility
  uint8_t reserved_20[16];
  uint32_t mode;          // +0x30
  char game_name[16];     // +0x34
  char data_name[20];     // +0x44
  char title[128];        // +0x58
  char data_title[128];   // +0xD8
  char detail[1024];      // +0x158
  uint8_t shown;          // +0x558, set to 1
  uint8_t reserved_559[23];
  char needed_text[24];   // +0x570, filled by the utility
  uint32_t word_588;      // +0x588, filled by the utility
  uint32_t reserved_58c;
};
static_assert(sizeof(InstallParams) == kInstallParamBytes);
static_assert(__builtin_offsetof(InstallParams, result) == 0x1C);
static_assert(__builtin_offsetof(InstallParams, detail) == 0x158);
static_assert(__builtin_offsetof(InstallParams, word_588) == 0x588);

extern InstallParams GameInstallParams;

// The whole flow; MainState 1 at its end.
void InstallFlow(void);
// 1 installed, 2 cancelled in the utility, -1 the medium lacks room, -100 any other failure.
int InstallRun(void);
// Shows a message dialog and waits for it: 1 when the user answered with the first choice.
int InstallMessage(int32_t text_id, int32_t kind);
// After a lack of room: 1 the delete dialog ran, 0 the user declined, -1 the medium is too
// small.
int InstallRoomDialog(void);
// Sleeps 20 ms, then 1 while the power flags report suspend, resume, standby or a resume.
int InstallPowerBusy(void);
// One frame with no game drawing: the cleared screen under the system dialogs.
void InstallFrame(void);

SDK_EXTERN_C_END
