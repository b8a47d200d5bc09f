/* Start of a shared image's Linux build for qemu-mipsel: the program to run is the one whose
   name the command names, "<program>_linux.elf" (a link to the image), as the PSP build's is
   the one the host writes to guest_test_choice. */
#include "guest_test.h"
#include "linux_run.h"

/* Written with the image: the members' names in the order of their numbers (empty for one
   not in this build), then null. */
extern const char* const guest_test_names[];
extern volatile unsigned guest_test_choice;

/* The process starts with the stack pointer at argc, then argv. */
__asm__(".section .text.start,\"ax\",@progbits\n"
        ".globl _start\n"
        "_start:\n"
        "  move $4, $29\n"
        "  j linux_shared_main\n"
        "  nop\n"
        ".previous\n");

static int named_by(const char* path, const char* name) {
  const char* base = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '/') base = at + 1;
  }
  const char* const suffix = "_linux.elf";
  while (*name && *base == *name) ++base, ++name;
  if (*name) return 0;
  for (const char* want = suffix; *want; ++want, ++base) {
    if (*base != *want) return 0;
  }
  return *base == '\0';
}

__attribute__((noreturn)) void linux_shared_main(const unsigned* stack) {
  const char* const command = stack[0] > 0 ? (const char*)stack[1] : "";
  for (unsigned i = 0; guest_test_names[i]; ++i) {
    if (guest_test_names[i][0] && named_by(command, guest_test_names[i])) guest_test_choice = i + 1;
  }
  linux_run_test();
}
