/* The reference build of a test program: compiled for mipsel Linux with the distribution's
   compiler defaults (o32, double-precision FPU, libgcc) and run under qemu-mipsel. */
#include <stdio.h>

#include "guest_test.h"

int main(void) {
  test_main();
  return fwrite(guest_result, sizeof guest_result, 1, stdout) == 1 ? 0 : 1;
}
