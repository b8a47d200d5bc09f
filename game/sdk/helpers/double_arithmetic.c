/* __adddf3, __subdf3, __muldf3, __divdf3 (see soft_float_parts.h). */
#include "soft_float_parts.h"

/* Does double addition, subtraction, multiplication and division with integer operations on the
   bit patterns. Subtraction flips the second sign and shares add_bits, which adds or subtracts
   magnitudes depending on whether the signs agree. Each operation settles NaNs and infinities
   first, then works on unpacked significands and leaves rounding, overflow and subnormal results
   to the shared packing helpers. */
double __adddf3(double x, double y);
double __subdf3(double x, double y);
double __muldf3(double x, double y);
double __divdf3(double x, double y);

static u64 add_magnitudes(u64 a, u64 b, u64 sign) {
  int ea, eb;
  u64 sa = double_unpack(a, &ea);
  u64 sb = double_unpack(b, &eb);
  /* The larger exponent must come first, because only the other significand can be shifted right
     to align. Both are below 2^63, so the sum fits: 1.5 + 1.5 reaches bit 63 and the normalizing
     step raises the exponent. */
  if (ea < eb) {
    u64 s = sa; sa = sb; sb = s;
    int e = ea; ea = eb; eb = e;
  }
  return double_normalize_round_pack(sign, ea, sa + shift_right_sticky(sb, ea - eb));
}

/* |a| - |b|, signed as a; an exact zero is +0. */
static u64 subtract_magnitudes(u64 a, u64 b, u64 sign) {
  int ea, eb;
  u64 sa = double_unpack(a, &ea);
  u64 sb = double_unpack(b, &eb);
  if (ea == eb && sa == sb) return 0;
  /* A larger exponent alone decides, since it is at least 2 and so belongs to a normal number with
     its leading bit set. */
  if (ea > eb || (ea == eb && sa > sb))
    return double_normalize_round_pack(sign, ea, sa - shift_right_sticky(sb, ea - eb));
  /* |b| is larger, so the sign turns over: 1 + (-3) arrives with a positive sign and leaves as -2. */
  return double_normalize_round_pack(sign ^ DOUBLE_SIGN, eb,
                                     sb - shift_right_sticky(sa, eb - ea));
}

static u64 add_bits(u64 a, u64 b) {
  if (double_is_nan(a) || double_is_nan(b)) return DOUBLE_DEFAULT_NAN;
  if (double_is_infinite(a)) {
    if (double_is_infinite(b) && ((a ^ b) & DOUBLE_SIGN)) return DOUBLE_DEFAULT_NAN;
    return a;
  }
  if (double_is_infinite(b)) return b;
  u64 sign = a & DOUBLE_SIGN;
  if ((a ^ b) & DOUBLE_SIGN) return subtract_magnitudes(a, b, sign);
  /* Two negative zeros come here and keep their sign, while zeros of opposite sign give +0 above. */
  return add_magnitudes(a, b, sign);
}

double __adddf3(double x, double y) {
  return double_from_bits(add_bits(double_bits(x), double_bits(y)));
}

double __subdf3(double x, double y) {
  return double_from_bits(add_bits(double_bits(x), double_bits(y) ^ DOUBLE_SIGN));
}

/* The 53-bit significand of a finite non-zero value with its leading bit at bit 52; the
   exponent is lowered for a subnormal. */
static u64 normalized_significand(u64 a, int* exp) {
  u64 sig = double_unpack(a, exp) >> 10;
  /* A normal number has 11 leading zeros and is not shifted; the smallest subnormal has 63, so it
     moves by 52 and its exponent becomes -51. */
  int shift = leading_zeros64(sig) - 11;
  *exp -= shift;
  return sig << shift;
}

double __muldf3(double x, double y) {
  u64 a = double_bits(x), b = double_bits(y);
  u64 sign = (a ^ b) & DOUBLE_SIGN;
  if (double_is_nan(a) || double_is_nan(b)) return double_from_bits(DOUBLE_DEFAULT_NAN);
  if (double_is_infinite(a) || double_is_infinite(b)) {
    if (double_is_zero(a) || double_is_zero(b)) return double_from_bits(DOUBLE_DEFAULT_NAN);
    return double_from_bits(sign | DOUBLE_INFINITY);
  }
  /* Zeros must leave before normalized_significand, which needs a set bit to find. */
  if (double_is_zero(a) || double_is_zero(b)) return double_from_bits(sign);
  int ea, eb;
  u64 ma = normalized_significand(a, &ea);
  u64 mb = normalized_significand(b, &eb);
  /* The 106-bit product from 32-bit pieces. */
  u64 a0 = (u32)ma, a1 = ma >> 32, b0 = (u32)mb, b1 = mb >> 32;
  /* The upper pieces are below 2^21, so each product is below 2^53 and the sum cannot overflow. */
  u64 middle = a0 * b1 + a1 * b0;
  u64 low = a0 * b0;
  u64 low_sum = low + (middle << 32);
  /* The comparison is the carry: low_sum is smaller than low only if the addition wrapped. */
  u64 high = a1 * b1 + (middle >> 32) + (low_sum < low);
  /* product / 2^42 has its leading bit at 62 or 63. */
  u64 sig = (high << 22) | (low_sum >> 42) | ((low_sum << 22) != 0);
  /* Both exponents carry the bias, so one is taken off. For 1.5 * 1.5 the leading bit is at 63,
     and normalizing makes the exponent 1024 for 2.25. */
  return double_from_bits(double_normalize_round_pack(sign, ea + eb - 1023, sig));
}

double __divdf3(double x, double y) {
  u64 a = double_bits(x), b = double_bits(y);
  u64 sign = (a ^ b) & DOUBLE_SIGN;
  if (double_is_nan(a) || double_is_nan(b)) return double_from_bits(DOUBLE_DEFAULT_NAN);
  if (double_is_infinite(a)) {
    if (double_is_infinite(b)) return double_from_bits(DOUBLE_DEFAULT_NAN);
    return double_from_bits(sign | DOUBLE_INFINITY);
  }
  if (double_is_infinite(b)) return double_from_bits(sign);
  if (double_is_zero(b)) {
    if (double_is_zero(a)) return double_from_bits(DOUBLE_DEFAULT_NAN);
    return double_from_bits(sign | DOUBLE_INFINITY);
  }
  if (double_is_zero(a)) return double_from_bits(sign);
  int ea, eb;
  u64 ma = normalized_significand(a, &ea);
  u64 mb = normalized_significand(b, &eb);
  int exp = ea - eb + 1023;
  /* Doubling puts the quotient in [1, 2), so bit 62 is set and no normalizing is needed later. For
     1 / 3 exp goes from 1022 to 1021, with a quotient of 4/3. */
  if (ma < mb) {
    ma <<= 1;
    --exp;
  }
  /* Long division: 63 quotient bits from bit 62 down, the remainder as the sticky bit. */
  u64 quotient = 0;
  u64 remainder = ma;
  for (int bit = 62; bit >= 0; --bit) {
    /* The remainder stays below 2 * mb here, so one subtraction per bit is enough. */
    if (remainder >= mb) {
      remainder -= mb;
      quotient |= 1ull << bit;
    }
    remainder <<= 1;
  }
  quotient |= remainder != 0;
  return double_from_bits(double_round_pack(sign, exp, quotient));
}
