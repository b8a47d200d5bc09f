// The system dialogs of the save-data flow: one dialog at a time, started by its kind, stepped
// once a frame, its result and answer kept when it has closed. Kinds 1-11 and 20-22 are
// savedata dialogs, 30-37 message dialogs, 40 a hold without a dialog and 99 the reset.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum SaveDialogKind : int32_t {
  kSaveDialogNone = 0,
  kSaveDialogSave = 1,
  kSaveDialogLoad = 2,
  kSaveDialogDelete = 3,    // the delete dialog (savedata mode 7)
  kSaveDialogAutoSave = 4,
  kSaveDialogAutoLoad = 5,
  kSaveDialogListSave = 6,
  kSaveDialogListLoad = 7,
  kSaveDialogListDelete = 8,
  kSaveDialogFreeRoom = 9,  // the free-room query (savedata mode 8)
  kSaveDialogSaveDir = 10,
  kSaveDialogUtilityData = 11,
  kSaveDialogPlainLoadA = 20,
  kSaveDialogPlainLoadB = 21,
  kSaveDialogOldTitle = 22,
  kSaveDialogError = 30,
  kSaveDialogQuestion = 32,
  kSaveDialogOk = 34,  // a text with one OK button
  kSaveDialogYesNo = 36,
  kSaveDialogNotice = 37,
  kSaveDialogLastMessage = 37,
  kSaveDialogHold = 40,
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
  uint32_t raw_result;     // the last dialog's result word
  int32_t answer;          // the last message dialog's button: 1, 2 or 3, else 0
  int32_t message_id;      // the next message dialog's text; -1 the caller's own
  uint32_t free_room_kb;   // measured after the last size query
  uint16_t number_text[kSaveNumberChars];
  uint8_t* data_buffer;
  uint8_t* stamp_buffer;
  int32_t last_result;     // the game's code of the last result word
  int32_t abort_result;    // the game's code of the last savedata abort status
  uint32_t overwrite;      // 0 or 1, copied into every savedata request
  int32_t old_title;       // the earlier title kind 22 tries next, 0-5
  const char* custom_text; // Shift JIS, shown for message ids outside the fixed ones
  uint8_t* icon0;
  uint32_t icon0_bytes;
  uint8_t* pic1;
  uint32_t pic1_bytes;
  // A savedata or message kind that 99 let go while its platform dialog still ran: stepped
  // to its close by the frame step, its result not taken.
  int32_t abandoned_kind;
};

extern SaveDialogState GameSaveDialog;

void SaveDialogInit(void);
// Starts a dialog of the kind when none runs: 1 accepted (a kind of no dialog does nothing);
// 0 refused (one runs, one let go is still closing, or the platform refused it). 99 forgets
// the running kind and gives 0.
int SaveStartDialog(int32_t kind);
// The per-frame step: the ranking client's step, then the running dialog's.
void SaveUpdateDialog(void);
int SaveGetDialogStatus(void);
int SaveGetDialogKind(void);
int SaveGetDialogAnswer(void);
int32_t SaveGetLastResult(void);
// 1 when the last result code, taken unsigned, is above 1.
int32_t SaveResultIsFailure(void);
uint32_t SaveGetRawResult(void);
int32_t SaveGetAbortResult(void);
void SaveSetMessageId(int32_t id);
int32_t SaveGetMessageId(void);
// The caller keeps the text alive until the dialog opens.
void SaveSetMessageText(const char* text);
// The first eight bytes of the text, each widened to 16 bits, become the number that message
// 2 shows; 1.
int SaveSetMessageParam(const char* text);
// 0 or 1; another value stores 1.
void SaveSetOverwrite(int32_t value);
// The free room the last size query measured, in kilobytes.
uint32_t SaveGetFreeRoom(void);
// The save-data buffer and its stamp (filled with 0x0F) from the main heap; 1.
int SaveAllocBuffers(void);
// Waits for a dialog let go by 99 to close, then frees both; 1.
int SaveFreeBuffers(void);
// "icon/save/icon0.png" and "icon/save/pic1.png" whole into main-heap blocks; 1.
int SaveLoadIcons(void);
int SaveFreeIcons(void);

SDK_EXTERN_C_END
