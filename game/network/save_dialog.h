// The system dialogs of the save-data flow: one dialog at a time, started by its kind, stepped
// once a frame, its result and answer kept when it has closed. Built so far: the message
// kinds (30-37), the delete dialog (3) and the free-room query (9).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum SaveDialogKind : int32_t {
  kSaveDialogNone = 0,
  kSaveDialogDelete = 3,    // the delete dialog (savedata mode 7)
  kSaveDialogFreeRoom = 9,  // the free-room query (savedata mode 8)
  kSaveDialogError = 30,
  kSaveDialogQuestion = 32,
  kSaveDialogYesNo = 36,
  kSaveDialogNotice = 37,
  kSaveDialogLastMessage = 37,
  kSaveDialogReset = 99,
};

enum : uint32_t {
  kSaveRequestBytes = 1536,
  kMsgRequestBytes = 708,
  kSaveDataBufferBytes = 0x24000,
  kSaveStampBytes = 16,
  kSaveNumberChars = 8,
};

struct SaveDialogState {
  int32_t kind;            // the running dialog, 0 none
  int32_t status;          // the running dialog's last status
  uint32_t updates;        // frame updates of the running dialog
  uint32_t raw_result;     // the last dialog's result word
  int32_t answer;          // the last message dialog's button: 1, 2 or 3, else 0
  int32_t message_id;      // the next message dialog's text; -1 none
  uint32_t free_room_kb;   // measured after the last free-room query
  uint16_t number_text[kSaveNumberChars];
  uint8_t* data_buffer;
  uint8_t* stamp_buffer;
};

extern SaveDialogState GameSaveDialog;

void SaveDialogInit(void);
// Starts a dialog of the kind when none runs: 1 accepted; 0 refused (one runs, the utility
// refused it, or the kind is not built). 99 forgets the running kind.
int SaveStartDialog(int32_t kind);
// The per-frame step of the running dialog; nothing when none runs.
void SaveUpdateDialog(void);
int SaveGetDialogStatus(void);
int SaveGetDialogKind(void);
int SaveGetDialogAnswer(void);
void SaveSetMessageId(int32_t id);
// The first eight bytes of the text, each widened to 16 bits, become the number that message
// 2 shows; 1.
int SaveSetMessageParam(const char* text);
// The free room the last free-room query measured, in kilobytes.
uint32_t SaveGetFreeRoom(void);
// The save-data buffer and its stamp (filled with 0x0F) from the main heap; 1.
int SaveAllocBuffers(void);
int SaveFreeBuffers(void);

SDK_EXTERN_C_END
