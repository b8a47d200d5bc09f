/*
 * Loads utility modules by number and a font module from the disc, with a failed load ending in a
 * fatal message instead of a result. SysLoadNetModules runs its list through SysLoadUtilityModule,
 * then has SysLoadDiscModule load and start the font module; the adhoc module has its own call.
 */
#include "network/module_loads.h"

#include "core/base/sys_work.h"
#include "files/file_access.h"
#include "sdk/fatal.h"
#include "sdk/thread.h"
#include "sdk/umd.h"
#include "sdk/utility.h"

// A negative value is the start call's error, not an id.
SceUID FontModuleId;

namespace {

constexpr int kNetModules[] = {0x100, 0x102, 0x103, 0x104, 0x105, 0x106, 0x400, 0x401};
constexpr int kAdhocModule = 0x101;
constexpr SceUInt kRetryMicroseconds = 1333000;
constexpr int kDiscModuleTries = 3;
constexpr char kFontModulePath[] = "disc0:/PSP_GAME/USRDIR/data/module/libfont.prx";

}  // namespace

extern "C" {

void SysLoadUtilityModule(int module) {
  const int result = sceUtilityLoadModule(module);
  if (result < 0) {
    sdk_fatal_message("utility module 0x%X: 0x%08X", module, static_cast<unsigned>(result));
  }
}

void SysLoadNetModules(void) {
  for (int module : kNetModules) SysLoadUtilityModule(module);
  SceKernelLMOption option = {sizeof(SceKernelLMOption), 2, 2, 0, 0, 1, {0, 0}};
  FontModuleId = SysLoadDiscModule(kFontModulePath, &option, 0);
}

void SysLoadAdhocModule(void) { SysLoadUtilityModule(kAdhocModule); }

SceUID SysLoadDiscModule(const char* path, SceKernelLMOption* option, int) {
  GameSysWork.sys_flags |= kSysFlagPackRead;
  SceUID id = 0;
  for (int attempt = 1;; ++attempt) {
    UmdCheckReady();
    // A disc that is not ready skips the load, yet the pass still counts as a try. The third
    // failure is fatal, so at most two waits of 1.333 s come before it.
    if ((GameSysWork.sys_flags & kSysFlagDiscReady) != 0) id = sceKernelLoadModule(path, 0, option);
    if (id >= 1) break;
    if (attempt == kDiscModuleTries) {
      sdk_fatal_message("module %s: not loaded (0x%08X)", path, static_cast<unsigned>(id));
    }
    sceUmdActivate(1, "disc0:");
    sceKernelDelayThreadCB(kRetryMicroseconds);
  }
  const int started = sceKernelStartModule(id, 0, nullptr, nullptr, nullptr);
  GameSysWork.sys_flags &= ~uint32_t{kSysFlagPackRead};
  return started < 0 ? started : id;
}

}  // extern "C"
