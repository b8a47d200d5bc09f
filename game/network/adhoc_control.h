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

// Starts wireless play: the matching and link records cleared, the product kept, the
// libraries started and the mode's matching entries installed. 1 ok, 0 failure (the error is
// left for AdhocCtlTakeError).
int32_t AdhocStart(int32_t type, const char* code);
int32_t AdhocNetInit(const AdhocProduct* product);
void AdhocNetTerm(void);
void AdhocShutdown(void);
void AdhocCtlHandler(int32_t event, int32_t error, void* argument);
int32_t AdhocCtlJoinLobby(void);
// After a disconnect: 10 joins the private group, 12 scans, 13 gives up.
int32_t AdhocCtlRequest(int32_t code);
// After a connect: 5 starts matching in the lobby, 11 is in the private group.
int32_t AdhocCtlAfterConnect(int32_t code);
// Reasons 6, 8 and 9 stop matching first; 7 does not.
int32_t AdhocCtlDisconnect(int32_t reason);
int32_t AdhocCtlTakeError(void);
void AdhocCtlClearEvents(void);
int32_t AdhocCtlGetState(void);
void AdhocSetScriptFlags(uint32_t bits);
void AdhocClearScriptFlags(uint32_t bits);
int32_t AdhocTestScriptFlags(uint32_t bits);

SDK_EXTERN_C_END
