/* System calls of the test programs' Linux builds for qemu-mipsel. */
#ifndef GUEST_LINUX_CALL_H
#define GUEST_LINUX_CALL_H

enum { kLinuxExit = 4001, kLinuxRead = 4003, kLinuxWrite = 4004 };

/* o32 Linux system calls take their arguments in a0-a2 whatever the code's ABI. */
static inline int linux_call(int number, int a, int b, int c) {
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

#endif
