#include "network/save_dialog.h"

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sdk/utility.h"

SaveDialogState GameSaveDialog;

namespace {

enum DialogStatus : int { kStatusNone = 0, kStatusRunning = 2, kStatusFinished = 3 };

constexpr uint32_t kResultOffset = 28;
constexpr uint32_t kDialogWait = 20000;
constexpr uint32_t kDevctlFreeRoom = 0x02425818;
constexpr uint32_t kFreeRoomRecordBytes = 20;
constexpr uint32_t kStampFill = 0x0F;
constexpr int32_t kSavedataModeDelete = 7;
constexpr int32_t kSavedataModeSizes = 8;
constexpr uint32_t kMsgTextBytes = 512;
constexpr char kGameName[] = "QXRV52804";
constexpr char kSaveName[] = "0000";
constexpr char kFileName[] = "DATA.BIN";

// The savedata request as the utility reads it.
struct SavedataRequest {
  uint32_t size;
  uint32_t language;
  uint32_t button_swap;
  int32_t priorities[4];  // graphics, access, font, sound
  uint32_t result;        // +28
  uint8_t reserved_32[16];
  int32_t mode;           // +48
  uint32_t reserved_52;
  uint32_t overwrite;     // +56
  char game_name[16];     // +60
  char save_name[20];     // +76
  uint32_t name_list;     // +96
  char file_name[16];     // +100
  void* data_buffer;      // +116
  uint32_t buffer_bytes;  // +120
  uint32_t data_bytes;    // +124
  uint8_t reserved_128[1360];
  void* free_room;        // +1488
  uint8_t reserved_1492[44];
};
static_assert(sizeof(SavedataRequest) == kSaveRequestBytes);
static_assert(__builtin_offsetof(SavedataRequest, free_room) == 1488);

struct MsgDialogRequest {
  uint32_t size;
  uint32_t language;
  uint32_t button_swap;
  int32_t priorities[4];
  uint32_t result;  // +28
  uint8_t reserved_32[20];
  uint32_t mode;         // +52: 0 error, 1 text
  uint32_t error_value;  // +56
  char text[kMsgTextBytes];  // +60, UTF-8
  uint32_t options;          // +572
  uint32_t button;           // +576
  uint8_t reserved_580[128];
};
static_assert(sizeof(MsgDialogRequest) == kMsgRequestBytes);
static_assert(__builtin_offsetof(MsgDialogRequest, options) == 572);

SavedataRequest GameSaveRequest;
MsgDialogRequest GameMsgRequest;
uint32_t GameFreeRoomRecord[kFreeRoomRecordBytes / 4];

// The options of message kinds 30 to 37; bit 0x10 asks for Yes and No.
constexpr uint32_t kMessageOptions[] = {0x00, 0x01, 0x11, 0x111, 0x00, 0x10, 0x110, 0xA1};

// The fixed messages: lines joined by LF and CR. Message 2 holds the number between its two
// parts.
const char* const kMessages[] = {
    "Load failed.\n\rGame data use: Off.",
    "Game data corrupt; load failed.\n\rReinstall via DATA INSTALL\n\ron the title screen.\n\rGame data use: Off.",
    "Installing the game data needs\n\ranother ",
    "Game data already exists.\n\rOverwrite it?",
    "Installing the game data needs\n\r140 MB free on the media.\n\rCheck the battery level too.",
    "Game data installation\n\rwas cancelled.",
    "To use installed data, set\n\r\"Use Game Data\" to On in\n\rMain Menu > Settings.\n\rGame data use set to On.",
    "Use media of 256 MB\n\ror larger.",
};
constexpr char kRoomSuffix[] = " MB free.\n\rDelete data?";
constexpr int32_t kRoomMessage = 2;

bool is_message(int32_t kind) { return kind >= kSaveDialogError && kind <= kSaveDialogLastMessage; }
bool is_savedata(int32_t kind) { return kind == kSaveDialogDelete || kind == kSaveDialogFreeRoom; }

void set_priorities(int32_t* priorities) {
  const int32_t current = sceKernelGetThreadCurrentPriority();
  const int32_t offsets[4] = {8, 6, 7, 9};
  for (int i = 0; i < 4; ++i) priorities[i] = current - offsets[i];
}

void append(char* text, const char* more) {
  const size_t used = strlen(text);
  size_t i = 0;
  for (; more[i] != '\0' && used + i + 1 < kMsgTextBytes; ++i) text[used + i] = more[i];
  text[used + i] = '\0';
}

void build_text(char* text) {
  const int32_t id = GameSaveDialog.message_id;
  text[0] = '\0';
  if (id < 0 || id >= static_cast<int32_t>(sizeof kMessages / sizeof kMessages[0])) return;
  append(text, kMessages[id]);
  if (id != kRoomMessage) return;
  char number[kSaveNumberChars + 1] = {};
  for (uint32_t i = 0; i < kSaveNumberChars && GameSaveDialog.number_text[i] != 0; ++i) {
    const uint16_t c = GameSaveDialog.number_text[i];
    number[i] = c < 0x80 ? static_cast<char>(c) : '?';
  }
  append(text, number);
  append(text, kRoomSuffix);
}

int open_message(int32_t kind) {
  MsgDialogRequest& r = GameMsgRequest;
  memset(&r, 0, sizeof r);
  r.size = kMsgRequestBytes;
  set_priorities(r.priorities);
  r.options = kMessageOptions[kind - kSaveDialogError];
  if (kind == kSaveDialogError) {
    r.error_value = GameSaveDialog.raw_result;
  } else {
    r.mode = 1;
    build_text(r.text);
  }
  GameSaveDialog.message_id = -1;
  return sceUtilityMsgDialogInitStart(&r);
}

int open_savedata(int32_t kind) {
  SavedataRequest& r = GameSaveRequest;
  memset(&r, 0, sizeof r);
  r.size = kSaveRequestBytes;
  set_priorities(r.priorities);
  r.overwrite = 1;
  if (kind == kSaveDialogDelete) {
    r.mode = kSavedataModeDelete;
  } else {
    r.mode = kSavedataModeSizes;
    strcpy(r.game_name, kGameName);
    strcpy(r.save_name, kSaveName);
    strcpy(r.file_name, kFileName);
    if (GameSaveDialog.data_buffer != nullptr) {
      memset(GameSaveDialog.data_buffer, 0, kSaveDataBufferBytes);
      r.data_buffer = GameSaveDialog.data_buffer;
      r.buffer_bytes = kSaveDataBufferBytes;
    }
    r.data_bytes = 4;
    memset(GameFreeRoomRecord, 0, sizeof GameFreeRoomRecord);
    r.free_room = GameFreeRoomRecord;
  }
  return sceUtilitySavedataInitStart(&r);
}

// The medium's free room in kilobytes, reckoned in 64 bits so that 4 GiB and more stay right.
void measure_free_room(void) {
  uint32_t record[kFreeRoomRecordBytes / 4] = {};
  uint32_t* address = record;
  if (sceIoDevctl("ms0:", kDevctlFreeRoom, &address, sizeof address, nullptr, 0) != 0) return;
  const uint64_t clusters = record[0] >= 2 ? record[0] - 2 : 0;
  const uint64_t kb = clusters * record[3] * record[4] >> 10;
  GameSaveDialog.free_room_kb = kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

void finish_message(void) {
  GameSaveDialog.raw_result = GameMsgRequest.result;
  const uint32_t button = GameMsgRequest.button;
  GameSaveDialog.answer = button >= 1 && button <= 3 ? static_cast<int32_t>(button) : 0;
}

void finish_savedata(void) {
  GameSaveDialog.raw_result = GameSaveRequest.result;
  if (GameSaveRequest.mode == kSavedataModeSizes) measure_free_room();
}

}  // namespace

extern "C" {

void SaveDialogInit(void) {
  memset(&GameSaveDialog, 0, sizeof GameSaveDialog);
  GameSaveDialog.message_id = -1;
}

int SaveStartDialog(int32_t kind) {
  SaveDialogState& d = GameSaveDialog;
  if (kind == kSaveDialogReset) {
    d.kind = kSaveDialogNone;
    return 0;
  }
  if (d.kind != kSaveDialogNone) return 0;
  int started = -1;
  if (is_message(kind)) started = open_message(kind);
  if (is_savedata(kind)) started = open_savedata(kind);
  if (started != 0) return 0;
  d.kind = kind;
  d.status = 1;
  d.updates = 0;
  return 1;
}

void SaveUpdateDialog(void) {
  SaveDialogState& d = GameSaveDialog;
  if (d.kind == kSaveDialogNone) return;
  ++d.updates;
  const bool message = is_message(d.kind);
  const int steps = (GameSysWork.sys_flags & kSysFlagPacedFrames) != 0 ? 2 : 1;
  d.status = message ? sceUtilityMsgDialogGetStatus() : sceUtilitySavedataGetStatus();
  switch (d.status) {
    case kStatusNone:
      sceKernelDelayThreadCB(kDialogWait);
      d.kind = kSaveDialogNone;
      break;
    case kStatusRunning:
      if (message) {
        sceUtilityMsgDialogUpdate(steps);
      } else {
        sceUtilitySavedataUpdate(steps);
      }
      break;
    case kStatusFinished:
      if (message) {
        sceUtilityMsgDialogShutdownStart();
        finish_message();
      } else {
        sceUtilitySavedataShutdownStart();
        finish_savedata();
      }
      break;
    default:
      break;
  }
}

int SaveGetDialogStatus(void) {
  return GameSaveDialog.kind != kSaveDialogNone ? GameSaveDialog.status : 0;
}

int SaveGetDialogKind(void) { return GameSaveDialog.kind; }
int SaveGetDialogAnswer(void) { return GameSaveDialog.answer; }
void SaveSetMessageId(int32_t id) { GameSaveDialog.message_id = id; }

int SaveSetMessageParam(const char* text) {
  for (uint32_t i = 0; i < kSaveNumberChars; ++i) GameSaveDialog.number_text[i] = static_cast<uint8_t>(text[i]);
  return 1;
}

uint32_t SaveGetFreeRoom(void) { return GameSaveDialog.free_room_kb; }

int SaveAllocBuffers(void) {
  SaveDialogState& d = GameSaveDialog;
  d.data_buffer = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kSaveDataBufferBytes));
  d.stamp_buffer = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kSaveStampBytes));
  if (d.stamp_buffer != nullptr) memset(d.stamp_buffer, kStampFill, kSaveStampBytes);
  return 1;
}

int SaveFreeBuffers(void) {
  SaveDialogState& d = GameSaveDialog;
  if (d.data_buffer != nullptr) HeapFree(&MainHeap, d.data_buffer);
  if (d.stamp_buffer != nullptr) HeapFree(&MainHeap, d.stamp_buffer);
  d.data_buffer = d.stamp_buffer = nullptr;
  return 1;
}

}  // extern "C"
