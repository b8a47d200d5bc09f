/* The Linux build's input (guest_input.h): standard input. */
#include "guest_input.h"
#include "linux_call.h"

int guest_input_read(void* buffer, unsigned size) {
  char* at = (char*)buffer;
  while (size > 0) {
    const int got = linux_call(kLinuxRead, 0, (int)at, (int)size);
    if (got <= 0) return 0;
    at += got;
    size -= (unsigned)got;
  }
  return 1;
}
