#include "guest_test.h"

unsigned guest_result[GUEST_RESULT_WORDS];
static unsigned result_count;

void result_put(unsigned word) {
  if (result_count >= GUEST_RESULT_WORDS) {
    for (;;) {
    }
  }
  guest_result[result_count++] = word;
}

void result_put64(unsigned long long value) {
  result_put((unsigned)value);
  result_put((unsigned)(value >> 32));
}
