/* 64-bit division and remainder, truncating toward zero as C does. A zero divisor gives
   an all-ones quotient and the dividend as remainder (C leaves it undefined; this never
   traps); the most negative value divided by -1 gives itself with remainder 0. */
#include "soft_float_parts.h"

u64 __udivdi3(u64 n, u64 d);
u64 __umoddi3(u64 n, u64 d);
s64 __divdi3(s64 n, s64 d);
s64 __moddi3(s64 n, s64 d);

static u64 divide(u64 n, u64 d, u64* remainder) {
  if (d == 0) {
    *remainder = n;
    return ~0ull;
  }
  if ((n >> 32) == 0) {
    /* d is above n or a 32-bit divide does it. */
    if (d > n) {
      *remainder = n;
      return 0;
    }
    *remainder = (u32)n % (u32)d;
    return (u32)n / (u32)d;
  }
  if (d > n) {
    *remainder = n;
    return 0;
  }
  int shift = leading_zeros64(d) - leading_zeros64(n);
  d <<= shift;
  u64 quotient = 0;
  for (int i = 0; i <= shift; ++i) {
    quotient <<= 1;
    if (n >= d) {
      n -= d;
      quotient |= 1;
    }
    d >>= 1;
  }
  *remainder = n;
  return quotient;
}

u64 __udivdi3(u64 n, u64 d) {
  u64 remainder;
  return divide(n, d, &remainder);
}

u64 __umoddi3(u64 n, u64 d) {
  u64 remainder;
  divide(n, d, &remainder);
  return remainder;
}

static u64 magnitude(s64 x) { return x < 0 ? 0ull - (u64)x : (u64)x; }

s64 __divdi3(s64 n, s64 d) {
  u64 remainder;
  u64 quotient = divide(magnitude(n), magnitude(d), &remainder);
  if (d == 0) return (s64)quotient;
  return (n < 0) != (d < 0) ? (s64)(0ull - quotient) : (s64)quotient;
}

s64 __moddi3(s64 n, s64 d) {
  u64 remainder;
  divide(magnitude(n), magnitude(d), &remainder);
  return n < 0 ? (s64)(0ull - remainder) : (s64)remainder;
}
