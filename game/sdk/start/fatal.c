#include "sdk/fatal.h"

void sdk_fatal(void) {
  /* Address 4 holds no guest memory (it is one of the kernel's return stubs). */
  for (;;) __asm__ volatile("sw $zero, 4($zero)" ::: "memory");
}
