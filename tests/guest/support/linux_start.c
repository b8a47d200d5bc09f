/* Start of a test program's Linux build for qemu-mipsel: run the test, write the result
   buffer to standard output, exit 0. */
#include "guest_test.h"
#include "sdk/start.h"

/* o32 Linux system calls take their arguments in a0-a2 whatever the code's ABI. */
static int linux_call(int number, int a, int b, int c) {
  register int v0 __asm__("$2") = number;
  register int a0 __asm__("$4") = a;
  register int a1 __asm__("$5") = b;
  register int a2 __asm__("$6") = c;
  register int a3 __asm__("$7");
  __asm__ volatile("syscall"
                   : "+r"(v0), "=r"(a3)
                   : "r"(a0), "r"(a1), "r"(a2)
                   : "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25",
                     "hi", "lo", "memory");
  return a3 ? -v0 : v0;
}

enum { kLinuxExit = 4001, kLinuxWrite = 4004 };

__attribute__((section(".text.start"), noreturn)) void _start(void) {
  sdk_run_constructors();
  test_main();
  const char* bytes = (const char*)guest_result;
  int left = (int)sizeof guest_result;
  int status = 0;
  while (left > 0) {
    int written = linux_call(kLinuxWrite, 1, (int)bytes, left);
    if (written <= 0) {
      status = 1;
      break;
    }
    bytes += written;
    left -= written;
  }
  for (;;) linux_call(kLinuxExit, status, 0, 0);
}
