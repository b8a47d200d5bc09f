// The save dialogs on the booted kernel with the host's savedata utility and memory stick.
// The input's first byte picks the run: 0 a save of a new record with a changed option and
// the save pictures read from the disc,
// 1 a load of that save into a new record, 2 the other savedata kinds on an empty stick and
// the earlier titles seven times, 3 an earlier title, a save the stick refuses and an earlier
// title again. Each dialog is stepped once a frame until it has closed;
// the results are the statuses it went through, its result code and the checks after it.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "sdk/system.h"

namespace {

alignas(64) uint8_t area[0x100000];
constexpr uint32_t kMaxFrames = 2000;
constexpr uint32_t kChangedVolume = 77;
constexpr uint32_t kEndOfStatuses = 0xEE;

// Runs the kind to its close: the statuses seen (each change once), the end mark, the kind
// left and the result code.
void run_dialog(int32_t kind) {
  result_put(static_cast<uint32_t>(SaveStartDialog(kind)));
  int last = SaveGetDialogStatus();
  result_put(static_cast<uint32_t>(last));
  for (uint32_t frame = 0; frame < kMaxFrames && SaveGetDialogKind() != kSaveDialogNone; ++frame) {
    SaveUpdateDialog();
    const int status = SaveGetDialogStatus();
    if (status != last) result_put(static_cast<uint32_t>(status));
    last = status;
    sceDisplayWaitVblankStartCB();
  }
  result_put(kEndOfStatuses);
  result_put(static_cast<uint32_t>(SaveGetDialogKind()));
  result_put(static_cast<uint32_t>(SaveGetLastResult()));
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t run = 0;
  guest_input_read(&run, 1);
  HeapInit(&MainHeap, area, sizeof area);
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
