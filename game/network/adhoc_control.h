// Ad hoc control: the platform's libraries started and stopped for wireless play, the control
// events, the moves between the lobby group and the game's private group, and the progress
// value the scripts poll to drive their screens.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/adhoc_records.h"

SDK_EXTERN_C_BEGIN

enum {
  kAdhocModePair = 1,
  kAdhocModeHost = 2,
  kAdhocModeClient = 3,

  // Control progress.
  kAdhocProgressNone = 0,
  kAdhocProgressScan = 4,
  kAdhocProgressLobbyIssued = 5,
  kAdhocProgressMatched = 6,
  kAdhocProgressAfterConnectFailed = 8,
  kAdhocProgressLeftLobby = 10,
  kAdhocProgressPrivateIssued = 11,
  kAdhocProgressLeftReason7 = 12,
  kAdhocProgressLeftReason8 = 13,
  kAdhocProgressMatching = 15,
  kAdhocProgressInPrivate = 16,
  kAdhocProgressClientEstablished = 17,

  // Control event bits.
  kAdhocEventError = 0x1,
  kAdhocEventConnected = 0x2,
  kAdhocEventDisconnected = 0x4,
  kAdhocEventScanDone = 0x8,
  kAdhocEventGameMode = 0x10
};

typedef struct AdhocProduct {
  int32_t type;
  char code[12];  // 9 characters, then zeros
} AdhocProduct;

typedef struct AdhocControl {
  int32_t mode_word;  // set by the scripts before the start
  AdhocProduct product;
  int32_t (*start_matching)(void);
  int32_t (*stop_matching)(void);
  uint32_t events;
  int32_t last_error;
  int32_t handler_id;  // -1 none
  uint8_t progress;
  uint32_t script_flags;
} AdhocControl;

extern AdhocControl GameAdhocControl;

int32_t AdhocGetProgress(void);
void AdhocSetProgress(int32_t value);
int32_t AdhocGetModeWord(void);
void AdhocSetModeWord(int32_t mode);

SDK_EXTERN_C_END
