/* Start of a test program's Linux build for qemu-mipsel: run the test, write the result
   buffer to standard output, exit 0. */
#include "linux_run.h"

__attribute__((section(".text.start"), noreturn)) void _start(void) { linux_run_test(); }
