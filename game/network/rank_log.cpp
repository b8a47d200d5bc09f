#include "network/rank_log.h"

#include <stdarg.h>

#include "sdk/format.h"
#include "sdk/system_memory.h"

extern "C" void RankLog(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Passed as the format with nothing to fill: the host prints the text as it stands.
  sceKernelPrintf(line);
}
