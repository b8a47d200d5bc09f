#include "guest_test.h"

unsigned guest_result[GUEST_RESULT_WORDS];
static unsigned result_count;

/* A store where no memory is: a guest memory error recompiled, a crash under qemu-mipsel. */
#define RESULT_OVERFLOW_ADDRESS 0x4u

void result_put(unsigned word) {
  if (result_count >= GUEST_RESULT_WORDS) {
    /* A program that puts more words than the buffer holds is wrong: it stops here at once
       rather than spinning where no dispatch cap reaches it. */
    *(volatile unsigned*)RESULT_OVERFLOW_ADDRESS = word;
    return;
  }
  guest_result[result_count++] = word;
}

void result_put64(unsigned long long value) {
  result_put((unsigned)value);
  result_put((unsigned)(value >> 32));
}
