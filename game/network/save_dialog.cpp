#include "network/save_dialog.h"

#include "sdk/string.h"

SaveDialogState GameSaveDialog;

extern "C" {

void SaveDialogInit(void) { memset(&GameSaveDialog, 0, sizeof GameSaveDialog); }

void SaveUpdateDialog(void) {
  if (GameSaveDialog.kind == kSaveDialogNone) return;
  ++GameSaveDialog.updates;
}

int SaveGetDialogStatus(void) {
  return GameSaveDialog.kind != kSaveDialogNone ? GameSaveDialog.status : 0;
}

}  // extern "C"
