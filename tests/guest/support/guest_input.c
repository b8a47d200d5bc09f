/* The PSP build's input (guest_input.h); the Linux build links its own reader over this
   weak one. */
#include "guest_input.h"

#include "sdk/string.h"

static unsigned input_used;

__attribute__((weak)) int guest_input_read(void* buffer, unsigned size) {
  const unsigned* area = (const unsigned*)GUEST_INPUT_ADDRESS;
  const unsigned total = area[0] < GUEST_INPUT_BYTES - 4 ? area[0] : GUEST_INPUT_BYTES - 4;
  if (size > total - input_used) return 0;
  memcpy(buffer, (const unsigned char*)(area + 1) + input_used, size);
  input_used += size;
  return 1;
}
