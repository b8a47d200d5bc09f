// The system-dialog state of the save-data flow: which dialog runs and its status.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum SaveDialogKind : int32_t { kSaveDialogNone = 0 };

struct SaveDialogState {
  int32_t kind;      // the running dialog, 0 none
  int32_t status;    // the running dialog's status, 0 when none runs
  uint32_t updates;  // frame updates of the running dialog
};

extern SaveDialogState GameSaveDialog;

void SaveDialogInit(void);
// The per-frame update of the running dialog; nothing when none runs.
void SaveUpdateDialog(void);
int SaveGetDialogStatus(void);

SDK_EXTERN_C_END
