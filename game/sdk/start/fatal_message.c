#include <stdarg.h>

#include "sdk/fatal.h"
#include "sdk/format.h"
#include "sdk/system_memory.h"

static void print_line(const char* format, va_list args) {
  static char line[256];
  static const char kPrefix[] = "[game] ";
  const int prefix = sizeof kPrefix - 1;
  for (int i = 0; i < prefix; ++i) line[i] = kPrefix[i];
  int length = vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
  if (length > (int)sizeof line - prefix - 2) length = (int)sizeof line - prefix - 2;
  line[prefix + length] = '\n';
  line[prefix + length + 1] = '\0';
  /* The host prints the text as it stands: it is passed as the format with nothing to fill. */
  sceKernelPrintf(line);
}

void sdk_game_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_line(format, args);
  va_end(args);
}

void sdk_fatal_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_line(format, args);
  va_end(args);
  sdk_fatal();
}
