/* Linux side for qemu-mipsel: the imports in C, the result buffer on standard output. */
#include "guest_test.h"

/* Runs test_main without a C library, then writes the whole buffer, unused words included, to
   descriptor 1 and exits. */
unsigned result[RESULT_WORDS];

int test_sum6(int a, int b, int c, int d, int e, int f) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f;
}

static int linux_syscall3(int number, int a, int b, int c) {
  /* The system call takes its number in $2 and these arguments in $4 to $6, so the variables are
     pinned there. */
  register int v0 __asm__("$2") = number;
  register int a0 __asm__("$4") = a;
  register int a1 __asm__("$5") = b;
  register int a2 __asm__("$6") = c;
  __asm__ volatile("syscall" : "+r"(v0) : "r"(a0), "r"(a1), "r"(a2)
                   : "$3", "$7", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24",
                     "$25", "memory");
  return v0;
}

void test_exit(int code) { linux_syscall3(4001, code, 0, 0); }

__attribute__((section(".text.start"))) void _start(void) {
  test_main();
  linux_syscall3(4004, 1, (int)result, sizeof result);
  test_exit(0);
  for (;;) {
  }
}
