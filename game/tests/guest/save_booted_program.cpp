// The save dialogs on the booted kernel with the host's savedata utility and memory stick.
// The input's first byte picks the run: 0 a save of a new record with a changed option and
// the save pictures read from the disc,
// 1 a load of that save into a new record, 2 the other savedata kinds on an empty stick and
// the earlier titles seven times, 3 an earlier title, a save the stick refuses and an earlier
// title again. Each dialog is run as a menu runs it: a task starts it and polls its status
// once a frame, and the game's frame end steps it, until it has closed; the results are the
// statuses it went through, its result code and the checks after it.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"

namespace {

alignas(64) uint8_t area[0x100000];
constexpr uint32_t kMaxFrames = 2000;
constexpr uint32_t kChangedVolume = 77;
constexpr uint32_t kEndOfStatuses = 0xEE;
constexpr int kDriverList = 10;

// The menu's side of one dialog: started on its first frame, then its status polled every
// frame until the dialog has closed; the statuses seen (each change once), the end mark, the
// kind left and the result code.
struct DialogDriver {
  int32_t kind;
  int32_t last;
  uint32_t started;
  uint32_t closed;
};

int drive_dialog(void* work, uint32_t message) {
  if (message != kTaskStep) return 0;
  DialogDriver* d = static_cast<DialogDriver*>(work);
  if (d->closed != 0) return 0;
  if (d->started == 0) {
    d->started = 1;
    result_put(static_cast<uint32_t>(SaveStartDialog(d->kind)));
    d->last = SaveGetDialogStatus();
    result_put(static_cast<uint32_t>(d->last));
    return 0;
  }
  const int status = SaveGetDialogStatus();
  if (status != d->last) result_put(static_cast<uint32_t>(status));
  d->last = status;
  if (SaveGetDialogKind() != kSaveDialogNone) return 0;
  d->closed = 1;
  result_put(kEndOfStatuses);
  result_put(static_cast<uint32_t>(SaveGetDialogKind()));
  result_put(static_cast<uint32_t>(SaveGetLastResult()));
  return 0;
}

// Runs the kind to its close in the game's frame: the tasks, then the frame's end.
void run_dialog(int32_t kind) {
  DialogDriver* d = static_cast<DialogDriver*>(TaskCreate(kDriverList, drive_dialog, sizeof(DialogDriver)));
  if (d == nullptr) return;
  *d = {kind, 0, 0, 0};
  for (uint32_t frame = 0; frame < kMaxFrames && d->closed == 0; ++frame) {
    TaskRunAll();
    SysFrameEnd();
  }
  TaskDelete(d);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t run = 0;
  guest_input_read(&run, 1);
  HeapInit(&MainHeap, area, sizeof area);
  TaskInit();
  SaveInit();
  SaveCommitStamp();
  SaveDialogInit();
  SaveAllocBuffers();
  if (run == 0) {
    FileSetSource(kFileSourceDisc);
    SaveLoadIcons();
    result_put(GameSaveDialog.icon0_bytes);
    result_put(GameSaveDialog.pic1_bytes);
    GameOptions.volumes[0] = kChangedVolume;
    run_dialog(kSaveDialogSave);
    SaveCommitStamp();
    SaveFreeIcons();
  } else if (run == 1) {
    run_dialog(kSaveDialogLoad);
    result_put(static_cast<uint32_t>(SaveCompareImage()));
    result_put(static_cast<uint32_t>(SaveApplyImage()));
    result_put(GameOptions.volumes[0]);
    result_put(static_cast<uint32_t>(SaveCompareImage()));
  } else if (run == 3) {
    run_dialog(kSaveDialogOldTitle);
    run_dialog(kSaveDialogSave);
    run_dialog(kSaveDialogOldTitle);
  } else {
    const int32_t kinds[] = {kSaveDialogAutoSave, kSaveDialogAutoLoad, kSaveDialogListSave, kSaveDialogListLoad,
                             kSaveDialogListDelete, kSaveDialogSaveDir, kSaveDialogUtilityData};
    for (const int32_t kind : kinds) run_dialog(kind);
    for (int attempt = 0; attempt < 7; ++attempt) run_dialog(kSaveDialogOldTitle);
  }
  SaveFreeBuffers();
  result_put(HeapUsedBlocks(&MainHeap));
}
