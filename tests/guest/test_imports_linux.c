/*
 * Weighted sum in unsigned arithmetic that wraps at 32 bits; eight ones give 36.
 */
#include "test_imports.h"

unsigned guest_host_sum8(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e,
                         unsigned f, unsigned g, unsigned h) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}
