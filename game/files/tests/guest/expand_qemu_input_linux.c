/* Standard input of the expander's qemu program. */
#include "expand_qemu_input.h"
#include "linux_call.h"

int expand_qemu_read(void* buffer, uint32_t size) {
  char* at = (char*)buffer;
  while (size > 0) {
    const int got = linux_call(kLinuxRead, 0, (int)at, (int)size);
    if (got <= 0) return 0;
    at += got;
    size -= (uint32_t)got;
  }
  return 1;
}
