/*
 * Keeps the console's power state in GameSysWork, where the main loop reads it to hold its frames
 * while a busy flag is set. PowerStart polls the state once and starts a helper thread; that
 * thread registers PowerCallback and sleeps, and from then on the callback rewrites the flags.
 */
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "sdk/system.h"
#include "sdk/thread.h"

namespace {


// Information bits of a power event and the flag each drives.
struct EventFlag {
  uint32_t information;
  uint32_t flag;
};
constexpr EventFlag kEventFlags[] = {{0x1000, kPowerExternal},     {0x100, kPowerBatteryLow},
                                     {0x80, kPowerBatteryPresent}, {0x10000, kPowerSuspending},
                                     {0x20000, kPowerResuming},    {0x80000, kPowerStandby}};
constexpr uint32_t kResumeComplete = 0x40000;
constexpr uint32_t kResumingInformation = 0x20000;
constexpr uint32_t kBatteryBits = 0x7F;

void set_flag(uint32_t flag, bool on) {
  if (on) {
    GameSysWork.power_flags |= flag;
  } else {
    GameSysWork.power_flags &= ~flag;
  }
}

}  // namespace

extern "C" {

void PowerStart(void) {
  GameSysWork.power_flags = 0;
  GameSysWork.battery_percent = 0;
  set_flag(kPowerExternal, scePowerIsPowerOnline() == 1);
  set_flag(kPowerBatteryPresent, scePowerIsBatteryExist() == 1);
  set_flag(kPowerBatteryLow, scePowerIsLowBattery() == 1);
  GameSysWork.battery_percent = static_cast<uint8_t>(scePowerGetBatteryLifePercent());
  // Started last, so that no callback can be overwritten by the polled values above.
  StartHelperThread("PowerThread", PowerThreadMain);
}

int PowerThreadMain(SceSize, void*) {
  scePowerRegisterCallback(0, sceKernelCreateCallback("power", PowerCallback, nullptr));
  SleepForCallbacks();
}

int PowerCallback(int, int information_word, void*) {
  const uint32_t information = static_cast<uint32_t>(information_word);
  GameSysWork.power_flags &= ~uint32_t{kPowerEventMarks};
  if ((information & kResumeComplete) != 0) {
    GameSysWork.power_flags &= ~uint32_t{kPowerResumed};
    sceKernelDcacheWritebackInvalidateAll();
  }
  if ((information & kResumingInformation) != 0) sceKernelDcacheWritebackInvalidateAll();
  // All six flags follow the word, so a missing bit clears its flag: 0x10B2 sets external power
  // and battery present, clears the other four and leaves 0x32, 50 percent.
  for (const EventFlag& event : kEventFlags)
    set_flag(event.flag, (information & event.information) != 0);
  GameSysWork.battery_percent = static_cast<uint8_t>(information & kBatteryBits);
  return 0;
}

}  // extern "C"
