#include <stdarg.h>

#include "sdk/fatal.h"
#include "sdk/format.h"
#include "sdk/system_memory.h"

void sdk_fatal_message(const char* format, ...) {
  static char line[256];
  static const char kPrefix[] = "[game] ";
  const int prefix = sizeof kPrefix - 1;
  for (int i = 0; i < prefix; ++i) line[i] = kPrefix[i];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
  va_end(args);
  if (length > (int)sizeof line - prefix - 2) length = (int)sizeof line - prefix - 2;
  line[prefix + length] = '\n';
  line[prefix + length + 1] = '\0';
  /* The host prints the text as it stands: it is passed as the format with nothing to fill. */
  sceKernelPrintf(line);
  sdk_fatal();
}
