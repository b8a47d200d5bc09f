/* Stand-ins for the game's imports in the Linux builds of its test programs: the debug text
   to standard error as it stands, and a clock that reads 0. */
#include "linux_call.h"
#include "sdk/rtc.h"
#include "sdk/string.h"
#include "sdk/system_memory.h"

int sceKernelPrintf(const char* format, ...) {
  linux_call(kLinuxWrite, 2, (int)format, (int)strlen(format));
  return 0;
}

int sceRtcGetCurrentTick(uint64_t* tick) {
  *tick = 0;
  return 0;
}
