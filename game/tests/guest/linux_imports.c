/* Stand-ins for the game's imports in the Linux builds of its test programs: the debug text
   to standard error as it stands, a clock that reads 0, a controller with nothing held. */
#include "linux_call.h"
#include "sdk/ctrl.h"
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

int sceCtrlReadBufferPositive(struct PadSample* samples, int count) {
  if (count < 1) return 0;
  unsigned char* bytes = (unsigned char*)samples;
  memset(bytes, 0, 16);
  bytes[8] = bytes[9] = 128;
  return 1;
}
