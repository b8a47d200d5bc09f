/* The compiler's helper routines of the SDK layer: double arithmetic, comparisons and
   conversions, 64-bit division. The same source built for mipsel Linux with the
   distribution's compiler (double-precision FPU, libgcc) is the reference. Results of
   wide sweeps are folded into one hash word each; the edge values are written whole. */
#include "guest_test.h"

typedef unsigned long long u64;
typedef long long s64;

/* Reads a double's bits without converting it, so the sign of zero and the bits of a NaN show in
   the results. */
typedef union {
  double d;
  u64 u;
} Bits;

typedef union {
  float f;
  unsigned u;
} FloatBits;

/* edge_arithmetic() picks entries by position, such as edge(9) for 2^-53, so new values belong at
   the end. Any change to the table also changes the row hashes and needs new reference results. */
static const u64 edge_values[] = {
    0x0000000000000000ull, 0x8000000000000000ull, /* +0, -0 */
    0x0000000000000001ull, 0x800FFFFFFFFFFFFFull, /* smallest and largest subnormal */
    0x0010000000000000ull, 0x7FEFFFFFFFFFFFFFull, /* smallest normal, largest finite */
    0x3FF0000000000000ull, 0xBFF0000000000000ull, /* 1, -1 */
    0x3FF0000000000001ull, 0x3CA0000000000000ull, /* 1 + ulp, 2^-53 */
    0x4008000000000000ull, 0x3FB999999999999Aull, /* 3, 0.1 */
    0x41E0000000000000ull, 0xC1E0000000000000ull, /* 2^31, -2^31 */
    0x41DFFFFFFFC00000ull, 0x41EFFFFFFFE00000ull, /* 2^31 - 1, 2^32 - 1 */
    0x7FF0000000000000ull, 0xFFF0000000000000ull, /* +inf, -inf */
    0x7FF0000000000001ull, 0xFFF8000000000000ull, /* NaNs */
    0x3FEFFFFFFFFFFFFFull, 0x4330000000000001ull, /* 1 - ulp/2, 2^52 + 1 */
    0x47EFFFFFE0000000ull, 0x36A0000000000000ull, /* largest float, float subnormal range */
};
#define EDGE_COUNT (sizeof edge_values / sizeof edge_values[0])

static double edge(unsigned i) {
  /* The volatile read keeps the compiler from working out the arithmetic at build time, which
     would leave the helper routines uncalled. */
  const volatile u64* p = &edge_values[i];
  Bits b;
  b.u = *p;
  return b.d;
}

static u64 bits_of(double d) {
  Bits b;
  b.d = d;
  return b.u;
}

static unsigned float_bits(float f) {
  FloatBits b;
  b.f = f;
  return b.u;
}

/* A fixed start makes the sequence the same on both builds. The sweeps share this state, so one
   extra draw in an early sweep changes the operands of all later ones. */
static u64 random_state = 0x243F6A8885A308D3ull;

static u64 next_random(void) {
  random_state = random_state * 6364136223846793005ull + 1442695040888963407ull;
  return random_state;
}

/* A double with a random significand and sign and an exponent within `spread` of
   `centre`. */
static double random_double(unsigned centre, unsigned spread) {
  /* The exponent is uniform over centre - spread to centre + spread, both included. With 1023 and
     1100 the subtraction wraps below zero, and the mask to 11 bits folds it back, so zeros,
     subnormals, infinities and NaNs turn up as well. */
  u64 r = next_random();
  unsigned exponent = centre - spread + (unsigned)(r >> 40) % (2 * spread + 1);
  Bits b;
  /* The second draw is mixed into the significand because the exponent was taken from bits of r
     that overlap it. */
  b.u = ((r & 0x800FFFFFFFFFFFFFull) ^ (next_random() & 0x000FFFFFFFFFFFFFull)) |
        ((u64)(exponent & 0x7FF) << 52);
  return b.d;
}

typedef struct {
  unsigned h;
} Hash;

/* Each step depends on the hash so far, so swapped words give a different result. The added
   constant lets even a zero word move a zero hash. Overflow wraps at 32 bits. */
static void mix(Hash* hash, unsigned word) { hash->h = (hash->h ^ word) * 0x01000193u + 0x9E37u; }
static void mix64(Hash* hash, u64 value) {
  mix(hash, (unsigned)value);
  mix(hash, (unsigned)(value >> 32));
}

static unsigned compare_bits(double a, double b) {
  /* One bit per operator, so a single wrong comparison shows. For a < b the word is 2 + 4 + 8 =
     14, for equal values, +0 and -0 included, 1 + 8 + 32 = 41, and with a NaN 2 + 64 = 66. */
  return (unsigned)(a == b) | (unsigned)(a != b) << 1 | (unsigned)(a < b) << 2 |
         (unsigned)(a <= b) << 3 | (unsigned)(a > b) << 4 | (unsigned)(a >= b) << 5 |
         (unsigned)__builtin_isunordered(a, b) << 6;
}

static void put_arithmetic(double a, double b) {
  result_put64(bits_of(a + b));
  result_put64(bits_of(a - b));
  result_put64(bits_of(a * b));
  result_put64(bits_of(a / b));
}

static void edge_arithmetic(void) {
  for (unsigned i = 0; i < EDGE_COUNT; ++i) {
    /* A separate hash per operation and row means that a mismatch names both the operation and the
       left operand. The 24 rows give 120 words. */
    Hash sum = {1}, difference = {2}, product = {3}, quotient = {4}, comparison = {5};
    for (unsigned j = 0; j < EDGE_COUNT; ++j) {
      double a = edge(i), b = edge(j);
      mix64(&sum, bits_of(a + b));
      mix64(&difference, bits_of(a - b));
      mix64(&product, bits_of(a * b));
      mix64(&quotient, bits_of(a / b));
      mix(&comparison, compare_bits(a, b));
    }
    result_put(sum.h);
    result_put(difference.h);
    result_put(product.h);
    result_put(quotient.h);
    result_put(comparison.h);
  }
  put_arithmetic(edge(6), edge(9));   /* 1 + 2^-53: a tie, stays 1 */
  put_arithmetic(edge(8), edge(9));   /* (1 + ulp) + 2^-53: a tie, rounds to even */
  put_arithmetic(edge(5), edge(5));   /* overflow to infinity */
  put_arithmetic(edge(4), edge(20));  /* underflow into subnormals */
}

static void random_arithmetic(void) {
  /* Exponents near 1 bring cancellation, and a spread of 60 often puts one operand below the
     other's last bit. {40, 40} covers 0 to 80, where products underflow, and {2000, 47} covers
     1953 to 2047, where they overflow or start out as infinity or NaN. */
  static const unsigned ranges[][2] = {{1023, 2}, {1023, 60}, {1023, 1100}, {40, 40}, {2000, 47}};
  for (unsigned r = 0; r < sizeof ranges / sizeof ranges[0]; ++r) {
    Hash sum = {6}, difference = {7}, product = {8}, quotient = {9}, comparison = {10};
    for (unsigned k = 0; k < 3000; ++k) {
      double a = random_double(ranges[r][0], ranges[r][1]);
      double b = random_double(ranges[r][0], ranges[r][1]);
      mix64(&sum, bits_of(a + b));
      mix64(&difference, bits_of(a - b));
      mix64(&product, bits_of(a * b));
      mix64(&quotient, bits_of(a / b));
      mix(&comparison, compare_bits(a, b));
    }
    result_put(sum.h);
    result_put(difference.h);
    result_put(product.h);
    result_put(quotient.h);
    result_put(comparison.h);
  }
}

/* Conversions the reference defines: to 32-bit integers always (the FPU's rules), to
   64-bit integers only inside their range. */
static void conversions_of(double d, Hash* hash) {
  mix(hash, float_bits((float)d));
  mix(hash, (unsigned)(int)d);
  mix(hash, (unsigned)d);
  mix64(hash, bits_of((double)(float)d));
  double magnitude = d < 0 ? -d : d;
  /* A NaN fails every one of these range checks, so it adds no 64-bit word to the hash, like a
     value out of range. */
  if (magnitude < 9.2233720368547758e18) mix64(hash, (u64)(s64)d);
  if (d >= 0 && d < 1.8446744073709552e19) mix64(hash, (u64)d);
  /* The float needs checks of its own, since rounding can carry it to the limit: 2^63 - 1024
     passes as a double but becomes exactly 2^63 as a float. */
  float f = (float)d;
  float f_magnitude = f < 0 ? -f : f;
  if (f_magnitude < 9.2233720368547758e18f) mix64(hash, (u64)(s64)f);
  if (f >= 0 && f < 1.8446744073709552e19f) mix64(hash, (u64)f);
}

static void integer_to_floating(u64 x, Hash* hash) {
  mix64(hash, bits_of((double)(int)x));
  mix64(hash, bits_of((double)(unsigned)x));
  mix64(hash, bits_of((double)(s64)x));
  mix64(hash, bits_of((double)x));
  mix(hash, float_bits((float)(s64)x));
  mix(hash, float_bits((float)x));
}

static void conversions(void) {
  for (unsigned i = 0; i < EDGE_COUNT; ++i) {
    double d = edge(i);
    result_put(float_bits((float)d));
    result_put((unsigned)(int)d);
    result_put((unsigned)d);
    result_put64(bits_of((double)(float)d));
  }
  /* The second range runs from 2^10 to 2^70, across the 32-bit and 64-bit integer limits. The last
     runs from 2^-160 to 2^-120, through the float subnormals and down to values that round to
     zero. */
  static const unsigned ranges[][2] = {{1023, 70}, {1023 + 40, 30}, {1023, 1100}, {1023 - 140, 20}};
  for (unsigned r = 0; r < sizeof ranges / sizeof ranges[0]; ++r) {
    Hash hash = {11};
    for (unsigned k = 0; k < 3000; ++k) conversions_of(random_double(ranges[r][0], ranges[r][1]), &hash);
    result_put(hash.h);
  }
  /* The last value is 2^63 + 2^39 + 1, just above halfway between two floats, so it must round up.
     A conversion that went through double would lose the 1, see a tie and round down. */
  static const u64 integers[] = {0, 1, 0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFFull,
                                 0x0020000000000001ull, 0x7FFFFFFFFFFFFFFFull,
                                 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull,
                                 0x0000000001000001ull, 0x8000008000000001ull};
  for (unsigned i = 0; i < sizeof integers / sizeof integers[0]; ++i) {
    Hash hash = {12};
    integer_to_floating(integers[i], &hash);
    result_put(hash.h);
  }
  Hash hash = {13};
  for (unsigned k = 0; k < 3000; ++k) {
    u64 r = next_random();
    /* Shifting by the low six bits spreads the values over all lengths, up to the full 64 bits,
       and the shift never reaches 64, which C leaves undefined. */
    integer_to_floating(r >> (r & 63), &hash);
  }
  result_put(hash.h);
}

static void division64(u64 n, u64 d, Hash* hash) {
  if (d == 0) return;
  mix64(hash, n / d);
  mix64(hash, n % d);
  s64 sn = (s64)n, sd = (s64)d;
  /* The quotient 2^63 does not fit a signed 64-bit integer, so C leaves this case undefined. The
     unsigned results are already in the hash by then. */
  if (sn == (s64)0x8000000000000000ull && sd == -1) return;
  mix64(hash, (u64)(sn / sd));
  mix64(hash, (u64)(sn % sd));
}

static void integer_division(void) {
  static const u64 values[] = {1, 2, 3, 7, 10, 0xFFFFFFFFull, 0x100000000ull, 0x123456789ull,
                               0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull,
                               0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF00000000ull,
                               0xFFFFFFFFFFFFFFF9ull, 0x8000000000000001ull};
  const unsigned count = sizeof values / sizeof values[0];
  for (unsigned i = 0; i < count; ++i) {
    for (unsigned j = 0; j < count; ++j) {
      /* Volatile again, so that the divisions happen at run time. */
      const volatile u64* n = &values[i];
      const volatile u64* d = &values[j];
      result_put64(*n / *d);
      /* A divisor of -1 is skipped for every dividend, which takes in the one that overflows. The
         table holds no zero, so no other check is needed. */
      if ((s64)*d != -1) result_put64((u64)((s64)*n % (s64)*d));
    }
  }
  Hash hash = {14};
  for (unsigned k = 0; k < 4000; ++k) {
    /* Dividend and divisor are shortened independently, which mixes small divisors with long
       dividends. A divisor shifted down to zero is dropped by division64(). */
    u64 n = next_random();
    u64 d = next_random();
    division64(n >> (n & 63), d >> (d & 63), &hash);
  }
  result_put(hash.h);
}

void test_main(void) {
  /* The order is part of the expected output: the calls append to one result stream and draw from
     one random sequence. */
  edge_arithmetic();
  random_arithmetic();
  conversions();
  integer_division();
}
