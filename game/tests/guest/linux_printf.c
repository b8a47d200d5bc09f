/* sceKernelPrintf for the Linux builds of the game's test programs: the text to standard
   error as it stands. */
#include "linux_call.h"
#include "sdk/string.h"
#include "sdk/system_memory.h"

int sceKernelPrintf(const char* format, ...) {
  linux_call(kLinuxWrite, 2, (int)format, (int)strlen(format));
  return 0;
}
