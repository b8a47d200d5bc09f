/* Control flow across recompiled units: recursion, function pointers, a switch jump table,
   tail calls and a call chain deeper than the runtime's call-depth limit (48) that crosses
   unit boundaries at every level. */
#include "guest_test.h"

IN_UNIT(0) static unsigned fibonacci(unsigned n) {
  return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
}

/* Mutual recursion through three units; every level leaves its unit. */
IN_UNIT(2) unsigned chain_c(unsigned depth, unsigned value);
IN_UNIT(1) unsigned chain_b(unsigned depth, unsigned value);

IN_UNIT(0) unsigned chain_a(unsigned depth, unsigned value) {
  if (depth == 0) return value;
  return chain_b(depth - 1, value * 3u + 1u) ^ depth;
}

IN_UNIT(1) unsigned chain_b(unsigned depth, unsigned value) {
  if (depth == 0) return value;
  return chain_c(depth - 1, value + 0x9E3779B9u) + depth;
}

IN_UNIT(2) unsigned chain_c(unsigned depth, unsigned value) {
  if (depth == 0) return value;
  return chain_a(depth - 1, (value << 5) | (value >> 27)) - depth;
}

IN_UNIT(1) static unsigned twice(unsigned x) { return 2 * x; }
IN_UNIT(2) static unsigned square(unsigned x) { return x * x; }
IN_UNIT(3) static unsigned negate(unsigned x) { return 0u - x; }
IN_UNIT(0) static unsigned plus_seven(unsigned x) { return x + 7; }

typedef unsigned (*Operation)(unsigned);
static Operation const operations[] = {twice, square, negate, plus_seven};

/* A dense switch with unlike cases: the compiler emits a jump table of code addresses in
   read-only data. */
IN_UNIT(3) static unsigned classify(unsigned x, unsigned y) {
  switch (x) {
    case 0: return y + 1;
    case 1: return y * 3;
    case 2: return y ^ 0x55;
    case 3: return y << 2;
    case 4: return y >> 3;
    case 5: return y - 100;
    case 6: return ~y;
    case 7: return y | 0xF00;
    case 8: return y & 0xF0;
    case 9: return y * y;
    default: return 0xFF;
  }
}

/* Sibling calls: each returns the other's result directly (a jump, no new frame). */
IN_UNIT(2) unsigned countdown_odd(unsigned n, unsigned steps);
IN_UNIT(1) unsigned countdown_even(unsigned n, unsigned steps) {
  if (n == 0) return steps;
  return countdown_odd(n - 1, steps + 1);
}
IN_UNIT(2) unsigned countdown_odd(unsigned n, unsigned steps) {
  if (n == 0) return steps | 0x80000000u;
  return countdown_even(n - 1, steps + 2);
}

/* A callback handed through a pointer in another unit. */
IN_UNIT(3) static unsigned apply_all(Operation op, const unsigned* values, unsigned count) {
  unsigned sum = 0;
  for (unsigned i = 0; i < count; ++i) sum = sum * 31u + op(values[i]);
  return sum;
}

void test_main(void) {
  result_put(fibonacci(20));
  result_put(chain_a(150, 1));
  result_put(chain_a(49, 5));
  static const unsigned values[] = {0, 1, 2, 3, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 12345};
  for (unsigned i = 0; i < sizeof operations / sizeof operations[0]; ++i) {
    for (unsigned j = 0; j < sizeof values / sizeof values[0]; ++j)
      result_put(operations[i](values[j]));
    result_put(apply_all(operations[i], values, sizeof values / sizeof values[0]));
  }
  for (unsigned x = 0; x < 12; ++x) result_put(classify(x, 1000 + x));
  result_put(classify(0xFFFFFFFFu, 5));
  result_put(countdown_even(1000, 0));
  result_put(countdown_even(1001, 0));
}
