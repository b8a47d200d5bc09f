/*
 * Ends the game when the system asks for it: a helper thread registers the exit callback and then
 * sleeps so that the kernel can run it there. The callback stops the music, gives a pending module
 * load and an open system dialog a limited time, then leaves.
 */
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "network/save_dialog.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sound/bgm_streams.h"

namespace {

constexpr SceUInt kModuleLoadWait = 2880000;
constexpr SceUInt kDialogStep = 16000;

// Waits in 16 ms steps while the system dialog's status is `status`, at most `steps`.
void wait_dialog(int status, int steps) {
  for (int i = 0; i < steps && SaveGetDialogStatus() == status; ++i) {
    sceKernelDelayThreadCB(kDialogStep);
  }
}

}  // namespace

extern "C" {

void ExitThreadStart(void) {
  StartHelperThread("ExitThread", ExitThreadMain);
}

int ExitThreadMain(SceSize, void*) {
  sceKernelRegisterExitCallback(sceKernelCreateCallback("exit", ExitCallback, nullptr));
  SleepForCallbacks();
}

int ExitCallback(int, int, void*) {
  BgmStopOnExit();
  if ((GameSysWork.sys_flags & kSysFlagModuleLoad) != 0) sceKernelDelayThreadCB(kModuleLoadWait);
  // At most 120 steps of 16 ms, about 1.9 s, in status 1, then 60 steps, about 1 s, in status 2; a
  // dialog that hangs cannot block the exit.
  wait_dialog(1, 120);
  wait_dialog(2, 60);
  sceUmdActivate(1, "disc0:");
  sceKernelExitGame();
  return 0;
}

}  // extern "C"
