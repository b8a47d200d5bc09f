/* One word more than the result buffer holds: the run must stop at that word. */
#include "guest_test.h"

void test_main(void) {
  for (unsigned i = 0; i <= GUEST_RESULT_WORDS; ++i) result_put(i + 1);
}
