/*
 * Runs the data install as one blocking sequence that draws its own frames until it ends.
 * InstallFlow makes the offer, asks before an overwrite, then calls InstallRun, which polls the
 * system utility's status once a frame and turns its final result into one of the install codes. A
 * lack of room leads to InstallRoomDialog and, if that returns 1, another run. Messages go through
 * the save dialog functions, so the save buffers are allocated before the first message and freed
 * after the last.
 */
#include "core/spine/install_flow.h"

#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "files/installed_copy.h"
#include "network/save_dialog.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/umd.h"
#include "sdk/utility.h"

GAME_PIN(INSTALL_PARAMS) InstallParams GameInstallParams;

namespace {

enum UtilityStatus : int { kStatusNone = 0, kStatusVisible = 2, kStatusQuit = 3 };
enum InstallText : int32_t {
  kTextRoomNeeded = 2, kTextOverwrite = 3, kTextOffer = 4, kTextCancelled = 5, kTextDone = 6, kTextSmallMedium = 7,
};

constexpr uint32_t kPowerWait = 20000;
constexpr uint32_t kPowerBlocking = kPowerSuspending | kPowerResuming | kPowerStandby | kPowerResumed;
constexpr uint32_t kModeInstall = 1;
// Lower numbers are the more urgent on this kernel, so sound at 16 comes first and access at 19
// last.
constexpr int32_t kPriorities[4] = {17, 19, 18, 16};
constexpr uint64_t kBytesPerKb = 1024;
constexpr char kDetail[] =
    "Fighters of every clan meet in the arenas of Quorrin. Installing the game data to the "
    "memory stick shortens the loading times.";

bool paced(void) { return (GameSysWork.sys_flags & kSysFlagPacedFrames) != 0; }

void fill_params(void) {
  InstallParams& p = GameInstallParams;
  memset(&p, 0, sizeof p);
  p.size = kInstallParamBytes;
  for (int i = 0; i < 4; ++i) p.priorities[i] = kPriorities[i];
  p.mode = kModeInstall;
  strcpy(p.game_name, "QXRV52804");
  strcpy(p.data_name, "QRN7");
  strcpy(p.title, "TALVOK: Quorrin 7");
  strcpy(p.data_title, "Game Data");
  strcpy(p.detail, kDetail);
  p.shown = 1;
}

// The no-room code 0x80111902 is negative as a signed number, so it is tested before the sign
// check, which would report it as a plain failure. Result 2 counts as done only while word_588 is
// zero; result 0 is done too.
int evaluate(uint32_t result) {
  const int32_t signed_result = static_cast<int32_t>(result);
  if (result == 2) {
    if (GameInstallParams.word_588 != 0) return kInstallFailed;
  } else if (result == kInstallNoRoom) {
    return kInstallLacksRoom;
  } else if (result == 1) {
    return kInstallCancelled;
  } else if (signed_result < 0) {
    return kInstallFailed;
  }
  OptionsSetWord(1);
  return kInstallDone;
}

// A dialog step: waits out the power states, then starts the dialog; false when it was
// refused.
bool start_dialog(int32_t text_id, int32_t kind) {
  // The body is empty because each InstallPowerBusy call sleeps 20 ms itself; no frame is drawn
  // meanwhile.
  while (InstallPowerBusy() != 0) {
  }
  SaveSetMessageId(text_id);
  return SaveStartDialog(kind) != 0;
}

// Runs frames until the running dialog has closed.
void wait_dialog(void) {
  do {
    SaveUpdateDialog();
    InstallFrame();
  } while (SaveGetDialogKind() != kSaveDialogNone);
}

}  // namespace

extern "C" {

int InstallPowerBusy(void) {
  sceKernelDelayThreadCB(kPowerWait);
  return (GameSysWork.power_flags & kPowerBlocking) != 0 ? 1 : 0;
}

void InstallFrame(void) {
  SysGuWait();
  sceDisplayWaitVblankStartCB();
  // A second vblank per frame halves the rate, which matches the 2 passed to the utility's update
  // in InstallRun.
  if (paced()) sceDisplayWaitVblankStartCB();
  gu_swap_buffers();
  gu_start(GameDisplayList, kDisplayListBytes);
  gu_clear(GU_CLEAR_COLOR | GU_CLEAR_STENCIL | GU_CLEAR_DEPTH);
  gu_finish();
}

// A refused dialog counts as no first choice: the answer of an earlier one is not taken.
int InstallMessage(int32_t text_id, int32_t kind) {
  SaveUpdateDialog();
  InstallFrame();
  int first = 0;
  if (start_dialog(text_id, kind)) {
    wait_dialog();
    first = SaveGetDialogAnswer() == 1 ? 1 : 0;
  }
  SaveSetMessageId(-1);
  return first;
}

// The free room is reckoned in 64 bits. The notice that the medium is too small ends the
// help whatever its answer.
int InstallRoomDialog(void) {
  int result = 0;
  if (!start_dialog(-1, kSaveDialogFreeRoom)) {
    SaveSetMessageId(-1);
    return 0;
  }
  wait_dialog();
  // In 32 bits 4194304 KiB would wrap to 0 bytes and look too small. The least room that passes is
  // 142176 KiB, exactly kInstallNeededBytes.
  const uint64_t room = uint64_t{SaveGetFreeRoom()} * kBytesPerKb;
  if (room >= kInstallNeededBytes) {
    // The utility filled this text during the run that failed, so it must be used before
    // fill_params clears the block for the next run.
    SaveSetMessageParam(GameInstallParams.needed_text);
    if (start_dialog(kTextRoomNeeded, kSaveDialogQuestion)) {
      wait_dialog();
      if (SaveGetDialogAnswer() == 1 && start_dialog(-1, kSaveDialogDelete)) {
        wait_dialog();
        result = 1;
      }
    }
  } else if (start_dialog(kTextSmallMedium, kSaveDialogNotice)) {
    wait_dialog();
    result = -1;
  }
  SaveSetMessageId(-1);
  return result;
}

// A utility that does not start is a failure, not an install.
int InstallRun(void) {
  sceUmdActivate(1, "disc0:");
  sceUmdWaitDriveStat(SCE_UMD_READY);
  // Cleared again for each run, so a retry can't read the result of the run before.
  fill_params();
  if (sceUtilityGamedataInstallInitStart(&GameInstallParams) != 0) return kInstallFailed;
  GameSysWork.main_loop_word = 0;
  GameSysWork.loop_start_word = 0;
  int result = kInstallFailed;
  while (GameSysWork.main_loop_word >= 0) {
    switch (sceUtilityGamedataInstallGetStatus()) {
      case kStatusVisible:
        sceUtilityGamedataInstallUpdate(paced() ? 2 : 1);
        break;
      case kStatusQuit:
        // The loop goes on after the shutdown request; the result is read only once the status
        // falls back to none.
        sceUtilityGamedataInstallShutdownStart();
        break;
      case kStatusNone:
        result = evaluate(GameInstallParams.result);
        GameSysWork.main_loop_word = -1;
        break;
      default:
        break;
    }
    InstallFrame();
  }
  return result;
}

// A lack of room is retried only after the delete dialog ran, at most three times.
void InstallFlow(void) {
  SaveAllocBuffers();
  InstallMessage(kTextOffer, kSaveDialogNotice);
  bool install = true;
  if (InstallCheckFolder(0) == static_cast<int>(kInstallFolderPresent) &&
      InstallMessage(kTextOverwrite, kSaveDialogYesNo) == 0) {
    InstallMessage(kTextCancelled, kSaveDialogNotice);
    install = false;
  }
  if (install) {
    int rc = InstallRun();
    // With three retries InstallRun is called at most four times.
    for (uint32_t retries = 0; rc == kInstallLacksRoom && retries < kInstallRoomRetries; ++retries) {
      if (InstallRoomDialog() != 1) break;
      rc = InstallRun();
    }
    InstallMessage(rc == kInstallDone ? kTextDone : kTextCancelled, kSaveDialogNotice);
  }
  SaveFreeBuffers();
  GameSysWork.main_state = kMainStateLoopA;
}

}  // extern "C"
