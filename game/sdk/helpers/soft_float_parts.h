/* The pieces of the SDK's own double-precision helpers (the handheld's FPU has single
   precision only, so the compiler turns double arithmetic into calls of these).

   A finite value is held as a significand `sig` and a biased exponent `exp` with
   value = 2^(exp - 1023) * sig / 2^62: a normal number has its leading bit at bit 62, and
   the ten bits below the 53 kept ones are guard bits, with bit 0 sticky. Results round to
   nearest, ties to even. Every NaN result is the MIPS default NaN (quiet bit clear), the
   value the handheld's FPU produces for invalid operations. None of this code may use
   double arithmetic or 64-bit division itself. */
#ifndef SDK_SOFT_FLOAT_PARTS_H
#define SDK_SOFT_FLOAT_PARTS_H

typedef unsigned long long u64;
typedef long long s64;
typedef unsigned int u32;
typedef int s32;

#define DOUBLE_SIGN 0x8000000000000000ull
#define DOUBLE_INFINITY 0x7FF0000000000000ull
#define DOUBLE_DEFAULT_NAN 0x7FF7FFFFFFFFFFFFull
#define DOUBLE_FRACTION 0x000FFFFFFFFFFFFFull
#define SINGLE_DEFAULT_NAN 0x7FBFFFFFu

typedef union {
  double value;
  u64 bits;
} DoubleBits;

typedef union {
  float value;
  u32 bits;
} SingleBits;

static inline u64 double_bits(double value) {
  DoubleBits d;
  d.value = value;
  return d.bits;
}

static inline double double_from_bits(u64 bits) {
  DoubleBits d;
  d.bits = bits;
  return d.value;
}

static inline u32 single_bits(float value) {
  SingleBits s;
  s.value = value;
  return s.bits;
}

static inline float single_from_bits(u32 bits) {
  SingleBits s;
  s.bits = bits;
  return s.value;
}

static inline int double_is_nan(u64 a) { return (a & ~DOUBLE_SIGN) > DOUBLE_INFINITY; }
static inline int double_is_infinite(u64 a) { return (a & ~DOUBLE_SIGN) == DOUBLE_INFINITY; }
static inline int double_is_zero(u64 a) { return (a & ~DOUBLE_SIGN) == 0; }

/* Leading zero bits of a non-zero value. */
static inline int leading_zeros64(u64 x) {
  int n = 0;
  if (!(x >> 32)) { n += 32; x <<= 32; }
  if (!(x >> 48)) { n += 16; x <<= 16; }
  if (!(x >> 56)) { n += 8; x <<= 8; }
  if (!(x >> 60)) { n += 4; x <<= 4; }
  if (!(x >> 62)) { n += 2; x <<= 2; }
  if (!(x >> 63)) n += 1;
  return n;
}

/* Shifts right, keeping any one bit shifted out in bit 0. */
static inline u64 shift_right_sticky(u64 x, int count) {
  if (count <= 0) return x;
  if (count >= 64) return x != 0;
  return (x >> count) | ((x << (64 - count)) != 0);
}

/* The significand (guard bits included) and biased exponent of a finite double; a
   subnormal gets exponent 1 and no leading bit. */
static inline u64 double_unpack(u64 a, int* exp) {
  int e = (int)((a >> 52) & 0x7FF);
  u64 fraction = a & DOUBLE_FRACTION;
  if (e == 0) {
    *exp = 1;
  } else {
    *exp = e;
    fraction |= 1ull << 52;
  }
  return fraction << 10;
}

/* Rounds and packs sig (leading bit at 62 for a normal result, lower only with exp <= 1). */
static inline u64 double_round_pack(u64 sign, int exp, u64 sig) {
  if (exp >= 0x7FF) return sign | DOUBLE_INFINITY;
  if (exp <= 0) {
    sig = shift_right_sticky(sig, 1 - exp);
    exp = 0;
  }
  u32 guard = (u32)sig & 0x3FF;
  sig = (sig + 0x200) >> 10;
  if (guard == 0x200) sig &= ~1ull;
  /* The leading bit of sig adds one to the exponent field; a carry out of rounding adds
     one more, up to infinity. */
  if (exp == 0) return sign | sig;
  return sign | (((u64)(exp - 1) << 52) + sig);
}

/* Brings the leading bit of a non-zero sig to bit 62, then rounds and packs. */
static inline u64 double_normalize_round_pack(u64 sign, int exp, u64 sig) {
  if (sig == 0) return sign;
  int shift = leading_zeros64(sig) - 1;
  if (shift < 0) return double_round_pack(sign, exp + 1, shift_right_sticky(sig, 1));
  return double_round_pack(sign, exp - shift, sig << shift);
}

/* The same for single precision: value = 2^(exp - 127) * sig / 2^62, 24 bits kept. */
static inline u32 single_round_pack(u32 sign, int exp, u64 sig) {
  if (exp >= 0xFF) return sign | 0x7F800000u;
  if (exp <= 0) {
    sig = shift_right_sticky(sig, 1 - exp);
    exp = 0;
  }
  u64 guard = sig & ((1ull << 39) - 1);
  u32 kept = (u32)((sig + (1ull << 38)) >> 39);
  if (guard == (1ull << 38)) kept &= ~1u;
  if (exp == 0) return sign | kept;
  return sign | (((u32)(exp - 1) << 23) + kept);
}

static inline u32 single_normalize_round_pack(u32 sign, int exp, u64 sig) {
  if (sig == 0) return sign;
  int shift = leading_zeros64(sig) - 1;
  if (shift < 0) return single_round_pack(sign, exp + 1, shift_right_sticky(sig, 1));
  return single_round_pack(sign, exp - shift, sig << shift);
}

#endif
