/* An import with eight arguments (the last four in t0-t3), called directly from two units
   and through a pointer. Results: the three sums. */
#include "guest_test.h"
#include "test_imports.h"

typedef unsigned (*Sum8)(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned,
                         unsigned);

static const unsigned kArguments[8] = {1, 0x10, 0x100, 0x1000, 0x10000, 0x100000, 0x1000000,
                                       0x10000000};

IN_UNIT(0) static unsigned call_direct(const volatile unsigned* v) {
  return guest_host_sum8(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

IN_UNIT(1) static unsigned call_reversed(const volatile unsigned* v) {
  return guest_host_sum8(v[7], v[6], v[5], v[4], v[3], v[2], v[1], v[0]) + 1;
}

IN_UNIT(2) static unsigned call_through(Sum8 sum, const volatile unsigned* v) {
  return sum(v[0] + 1, v[1] + 1, v[2] + 1, v[3] + 1, v[4] + 1, v[5] + 1, v[6] + 1, v[7] + 1);
}

static volatile Sum8 sum_pointer = guest_host_sum8;

void test_main(void) {
  result_put(call_direct(kArguments));
  result_put(call_reversed(kArguments));
  result_put(call_through(sum_pointer, kArguments));
}
