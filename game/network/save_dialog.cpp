/*
 * Runs the platform's savedata and message dialogs one at a time behind a single shared state.
 * SaveStartDialog fills the request and opens the dialog, SaveUpdateDialog steps it each frame,
 * and the result is taken when the platform reports it finished; the kind returns to none only
 * after it has fully closed. A reset moves a running dialog to the abandoned slot, where it is
 * stepped to its close and blocks new starts until then. The data, stamp and picture blocks come
 * from the main heap and are held in the same state.
 */
#include "network/save_dialog.h"

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "files/file_access.h"
#include "network/rank_net.h"
#include "network/save_messages.h"
#include "network/save_requests.h"
#include "network/save_results.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sdk/utility.h"

SaveDialogState GameSaveDialog;

namespace {

enum DialogStatus : int { kStatusNone = 0, kStatusRunning = 2, kStatusFinished = 3 };

constexpr uint32_t kDialogWait = 20000;
// Frame-long waits for a dialog let go by 99 to close before its buffers are freed.
constexpr uint32_t kAbandonedWaits = 300;
constexpr uint32_t kDevctlFreeRoom = 0x02425818;
constexpr uint32_t kFreeRoomRecordBytes = 20;
constexpr uint32_t kStampFill = 0x0F;
constexpr int32_t kSavedataModeSizes = 8;

// Tests a range, so the unnamed numbers between the message kinds, such as 31, count as messages
// too.
bool is_message(int32_t kind) { return kind >= kSaveDialogError && kind <= kSaveDialogLastMessage; }
bool is_savedata(int32_t kind) {
  return (kind >= kSaveDialogSave && kind <= kSaveDialogUtilityData) ||
         (kind >= kSaveDialogPlainLoadA && kind <= kSaveDialogOldTitle);
}

// A lower number is a higher priority on this platform, so the dialog's threads run ahead of the
// caller's: a current priority of 32 gives 24, 26, 25 and 23.
void set_priorities(int32_t* priorities) {
  const int32_t current = sceKernelGetThreadCurrentPriority();
  const int32_t offsets[4] = {8, 6, 7, 9};
  for (int i = 0; i < 4; ++i) priorities[i] = current - offsets[i];
}

int open_message(int32_t kind) {
  MsgDialogRequest& r = GameMsgRequest;
  // The request is a global used again for each message, so the last dialog's fields are cleared
  // before the size and priorities go in.
  memset(&r, 0, sizeof r);
  r.size = kMsgRequestBytes;
  set_priorities(r.priorities);
  SaveBuildMessage(&r, kind);
  return sceUtilityMsgDialogInitStart(&r);
}

int open_savedata(int32_t kind) {
  SavedataRequest& r = GameSaveRequest;
  memset(&r, 0, sizeof r);
  r.size = kSaveRequestBytes;
  set_priorities(r.priorities);
  // Comes after the common fields, and the request must then stay untouched by others while the
  // dialog runs, since its result is read from it at the end.
  SaveBuildRequest(&r, kind);
  return sceUtilitySavedataInitStart(&r);
}

// The medium's free room in kilobytes, reckoned in 64 bits so that 4 GiB and more stay right.
void measure_free_room(void) {
  uint32_t record[kFreeRoomRecordBytes / 4] = {};
  uint32_t* address = record;
  if (sceIoDevctl("ms0:", kDevctlFreeRoom, &address, sizeof address, nullptr, 0) != 0) return;
  // Two clusters are taken off, with 0 as the floor. With 1002, 512 and 64 in words 0, 3 and 4,
  // 1000 * 512 * 64 bytes shifted by 10 give 32000 KB.
  const uint64_t clusters = record[0] >= 2 ? record[0] - 2 : 0;
  const uint64_t kb = clusters * record[3] * record[4] >> 10;
  GameSaveDialog.free_room_kb = kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

void finish_message(void) {
  SaveDialogState& d = GameSaveDialog;
  d.raw_result = GameMsgRequest.result;
  d.last_result = SaveMapMessageResult(d.raw_result);
  const uint32_t button = GameMsgRequest.button;
  d.answer = button >= 1 && button <= 3 ? static_cast<int32_t>(button) : 0;
}

void finish_savedata(void) {
  SaveDialogState& d = GameSaveDialog;
  d.raw_result = GameSaveRequest.result;
  d.last_result = SaveMapResult(d.raw_result);
  d.abort_result = SaveMapResult(GameSaveRequest.abort_status);
  // Only the size query refreshes the free room; after other dialogs the earlier figure stays.
  if (GameSaveRequest.mode == kSavedataModeSizes) measure_free_room();
}

int dialog_status(bool message) { return message ? sceUtilityMsgDialogGetStatus() : sceUtilitySavedataGetStatus(); }

// One step of a platform dialog; true once it has closed. A dialog let go by 99 closes
// without its result being taken.
bool step_platform_dialog(int32_t kind, int steps, bool take_result) {
  const bool message = is_message(kind);
  switch (dialog_status(message)) {
    // No status is left once shutdown is complete, and this is the only case that reports the
    // dialog closed.
    case kStatusNone:
      return true;
    case kStatusRunning:
      if (message) {
        sceUtilityMsgDialogUpdate(steps);
      } else {
        sceUtilitySavedataUpdate(steps);
      }
      return false;
    // Starting the shutdown does not end the dialog: the result is taken now, but false keeps the
    // kind occupied until a later step sees the status return to none.
    case kStatusFinished:
      if (message) {
        sceUtilityMsgDialogShutdownStart();
      } else {
        sceUtilitySavedataShutdownStart();
      }
      if (!take_result) return false;
      if (message) {
        finish_message();
      } else {
        finish_savedata();
      }
      return false;
    // Starting up and shutting down need no call, only another step later.
    default:
      return false;
  }
}

// With paced frames a dialog is advanced by two steps per call instead of one.
int frame_steps(void) { return (GameSysWork.sys_flags & kSysFlagPacedFrames) != 0 ? 2 : 1; }

void step_abandoned(int steps) {
  SaveDialogState& d = GameSaveDialog;
  if (d.abandoned_kind != kSaveDialogNone && step_platform_dialog(d.abandoned_kind, steps, false)) {
    d.abandoned_kind = kSaveDialogNone;
  }
}

// Takes the pointer by reference and nulls it, so freeing twice does nothing the second time.
void free_block(uint8_t*& block) {
  if (block != nullptr) HeapFree(&MainHeap, block);
  block = nullptr;
}

// A whole file of the game's data into a main-heap block; null and 0 when it is missing,
// empty or does not fit.
void load_picture(const char* path, uint8_t*& block, uint32_t& bytes) {
  block = nullptr;
  bytes = 0;
  const uint32_t size = FileSize(path);
  if (size == 0) return;
  block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, size));
  if (block == nullptr) return;
  bytes = FileRead(path, block);
  if (bytes != 0) return;
  free_block(block);
}

}  // namespace

extern "C" {

void SaveDialogInit(void) {
  memset(&GameSaveDialog, 0, sizeof GameSaveDialog);
  // Zero would be an ordinary message id, so "the caller's own text" has to be set explicitly.
  GameSaveDialog.message_id = -1;
  GameSaveDialog.overwrite = 1;
}

int SaveStartDialog(int32_t kind) {
  SaveDialogState& d = GameSaveDialog;
  if (kind == kSaveDialogReset) {
    // A hold has no platform dialog to close, so it is simply dropped. A second reset finds no
    // kind and leaves the abandoned one in place.
    if (is_message(d.kind) || is_savedata(d.kind)) d.abandoned_kind = d.kind;
    d.kind = kSaveDialogNone;
    return 0;
  }
  if (d.kind != kSaveDialogNone || d.abandoned_kind != kSaveDialogNone) return 0;
  if (kind == kSaveDialogHold) {
    d.kind = kind;
    return 1;
  }
  int started = 0;
  if (is_message(kind)) {
    started = open_message(kind);
  } else if (is_savedata(kind)) {
    started = open_savedata(kind);
  } else {
    return 1;
  }
  // The kind is recorded only after the platform accepts the dialog; a refused start leaves the
  // state free for another try.
  if (started != 0) return 0;
  d.kind = kind;
  return 1;
}

void SaveUpdateDialog(void) {
  SaveDialogState& d = GameSaveDialog;
  const int steps = frame_steps();
  RankNetUpdate(steps);
  // Runs before the early returns below, because after a reset the kind is none while the
  // abandoned dialog still needs its steps.
  step_abandoned(steps);
  if (d.kind == kSaveDialogNone || d.kind == kSaveDialogHold) return;
  if (!is_message(d.kind) && !is_savedata(d.kind)) {
    d.last_result = 0;
    return;
  }
  if (step_platform_dialog(d.kind, steps, true)) {
    sceKernelDelayThreadCB(kDialogWait);
    d.kind = kSaveDialogNone;
  }
}

// The platform's own status, read now: a dialog shutting down shows 4 until it has closed.
int SaveGetDialogStatus(void) {
  const SaveDialogState& d = GameSaveDialog;
  if (d.kind == kSaveDialogHold) return kStatusRunning;
  if (!is_message(d.kind) && !is_savedata(d.kind)) return 0;
  const int status = dialog_status(is_message(d.kind));
  return status >= 1 && status <= 4 ? status : 0;
}

int SaveGetDialogKind(void) { return GameSaveDialog.kind; }
int SaveGetDialogAnswer(void) { return GameSaveDialog.answer; }
int32_t SaveGetLastResult(void) { return GameSaveDialog.last_result; }
// Codes 0 and 1 pass; a negative code such as -1 becomes a very large unsigned number and so
// counts as a failure.
int32_t SaveResultIsFailure(void) { return static_cast<uint32_t>(GameSaveDialog.last_result) > 1 ? 1 : 0; }
uint32_t SaveGetRawResult(void) { return GameSaveDialog.raw_result; }
int32_t SaveGetAbortResult(void) { return GameSaveDialog.abort_result; }
void SaveSetMessageId(int32_t id) { GameSaveDialog.message_id = id; }
int32_t SaveGetMessageId(void) { return GameSaveDialog.message_id; }
void SaveSetMessageText(const char* text) { GameSaveDialog.custom_text = text; }

int SaveSetMessageParam(const char* text) {
  // Eight bytes are read whether or not a terminator comes earlier, so the text must be at least
  // that long.
  for (uint32_t i = 0; i < kSaveNumberChars; ++i) GameSaveDialog.number_text[i] = static_cast<uint8_t>(text[i]);
  return 1;
}

void SaveSetOverwrite(int32_t value) { GameSaveDialog.overwrite = value == 0 ? 0 : 1; }

uint32_t SaveGetFreeRoom(void) { return GameSaveDialog.free_room_kb; }

// Buffers still held are kept (a dialog may be using them); taking new ones would lose them.
int SaveAllocBuffers(void) {
  SaveDialogState& d = GameSaveDialog;
  if (d.data_buffer == nullptr) d.data_buffer = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kSaveDataBufferBytes));
  if (d.stamp_buffer == nullptr) d.stamp_buffer = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kSaveStampBytes));
  // The stamp is filled again even when its buffer was kept from before.
  if (d.stamp_buffer != nullptr) memset(d.stamp_buffer, kStampFill, kSaveStampBytes);
  return 1;
}

int SaveFreeBuffers(void) {
  SaveDialogState& d = GameSaveDialog;
  // This loop holds up its caller, so it steps the abandoned dialog itself instead of relying on
  // the frame step.
  for (uint32_t wait = 0; wait < kAbandonedWaits && d.abandoned_kind != kSaveDialogNone; ++wait) {
    step_abandoned(frame_steps());
    sceKernelDelayThreadCB(kDialogWait);
  }
  free_block(d.data_buffer);
  free_block(d.stamp_buffer);
  return 1;
}

// Call SaveFreeIcons before loading again: load_picture nulls the pointers first and does not free
// what they held.
int SaveLoadIcons(void) {
  SaveDialogState& d = GameSaveDialog;
  load_picture("icon/save/icon0.png", d.icon0, d.icon0_bytes);
  load_picture("icon/save/pic1.png", d.pic1, d.pic1_bytes);
  return 1;
}

int SaveFreeIcons(void) {
  SaveDialogState& d = GameSaveDialog;
  free_block(d.icon0);
  free_block(d.pic1);
  d.icon0_bytes = d.pic1_bytes = 0;
  return 1;
}

}  // extern "C"
