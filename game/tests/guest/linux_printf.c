/* sceKernelPrintf for the Linux builds of the game's test programs: the text to standard
   error as it stands. */
#include "sdk/string.h"
#include "sdk/system_memory.h"

int sceKernelPrintf(const char* format, ...) {
  register int v0 __asm__("$2") = 4004; /* write */
  register int a0 __asm__("$4") = 2;
  register int a1 __asm__("$5") = (int)format;
  register int a2 __asm__("$6") = (int)strlen(format);
  register int a3 __asm__("$7");
  __asm__ volatile("syscall"
                   : "+r"(v0), "=r"(a3)
                   : "r"(a0), "r"(a1), "r"(a2)
                   : "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25",
                     "hi", "lo", "memory");
  return 0;
}
