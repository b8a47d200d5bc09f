/* Conversions between doubles, floats and integers. Double to 32-bit integer follows the
   handheld's FPU: truncation, and 0x7FFFFFFF for a NaN or a result outside the int range.
   Conversions to 64-bit integers truncate; outside the target's range the result is not
   defined by C and these return the nearest limit (a NaN gives 0). */
#include "soft_float_parts.h"

double __extendsfdf2(float x);
float __truncdfsf2(double x);
int __fixdfsi(double x);
unsigned __fixunsdfsi(double x);
double __floatsidf(int x);
double __floatunsidf(unsigned x);
s64 __fixdfdi(double x);
u64 __fixunsdfdi(double x);
double __floatdidf(s64 x);
double __floatundidf(u64 x);
s64 __fixsfdi(float x);
u64 __fixunssfdi(float x);
float __floatdisf(s64 x);
float __floatundisf(u64 x);
double __subdf3(double x, double y);

double __extendsfdf2(float x) {
  u32 a = single_bits(x);
  u64 sign = (u64)(a >> 31) << 63;
  int e = (int)((a >> 23) & 0xFF);
  u32 fraction = a & 0x7FFFFF;
  if (e == 0xFF) {
    return double_from_bits(fraction ? DOUBLE_DEFAULT_NAN : sign | DOUBLE_INFINITY);
  }
  if (e == 0) {
    e = 1;
  } else {
    fraction |= 1u << 23;
  }
  /* value = 2^(e - 127) * fraction / 2^23; exact in double. */
  return double_from_bits(double_normalize_round_pack(sign, e + 896, (u64)fraction << 39));
}

float __truncdfsf2(double x) {
  u64 a = double_bits(x);
  u32 sign = (u32)(a >> 63) << 31;
  if (double_is_nan(a)) return single_from_bits(SINGLE_DEFAULT_NAN);
  if (double_is_infinite(a)) return single_from_bits(sign | 0x7F800000u);
  int exp;
  u64 sig = double_unpack(a, &exp);
  return single_from_bits(single_normalize_round_pack(sign, exp - 896, sig));
}

/* The integer part of a finite |x| below 2^64 in *magnitude; 0 when |x| is 2^64 or more,
   or x is not finite. */
static int truncated_magnitude(u64 a, u64* magnitude) {
  *magnitude = 0;
  if (double_is_nan(a) || double_is_infinite(a)) return 0;
  int e = (int)((a >> 52) & 0x7FF);
  if (e < 1023) return 1;
  if (e >= 1023 + 64) return 0;
  u64 m = (a & DOUBLE_FRACTION) | (1ull << 52);
  *magnitude = e <= 1075 ? m >> (1075 - e) : m << (e - 1075);
  return 1;
}

int __fixdfsi(double x) {
  u64 a = double_bits(x);
  u64 magnitude;
  if (!truncated_magnitude(a, &magnitude)) return 0x7FFFFFFF;
  if (a >> 63) return magnitude <= 0x80000000u ? (int)(0u - (u32)magnitude) : 0x7FFFFFFF;
  return magnitude <= 0x7FFFFFFFu ? (int)magnitude : 0x7FFFFFFF;
}

/* As the compiler does it with a double-precision FPU: values from 2^31 up are converted
   less 2^31 with the top bit set afterwards. */
unsigned __fixunsdfsi(double x) {
  u64 a = double_bits(x);
  const u64 two_to_31 = 0x41E0000000000000ull;
  int at_least_two_to_31 = !double_is_nan(a) && !(a >> 63) && a >= two_to_31;
  if (at_least_two_to_31)
    return (unsigned)__fixdfsi(__subdf3(x, double_from_bits(two_to_31))) | 0x80000000u;
  return (unsigned)__fixdfsi(x);
}

double __floatsidf(int x) {
  u64 sign = x < 0 ? DOUBLE_SIGN : 0;
  u32 magnitude = x < 0 ? 0u - (u32)x : (u32)x;
  return double_from_bits(double_normalize_round_pack(sign, 1023 + 62, magnitude));
}

double __floatunsidf(unsigned x) {
  return double_from_bits(double_normalize_round_pack(0, 1023 + 62, x));
}

double __floatdidf(s64 x) {
  u64 sign = x < 0 ? DOUBLE_SIGN : 0;
  u64 magnitude = x < 0 ? 0ull - (u64)x : (u64)x;
  return double_from_bits(double_normalize_round_pack(sign, 1023 + 62, magnitude));
}

double __floatundidf(u64 x) {
  return double_from_bits(double_normalize_round_pack(0, 1023 + 62, x));
}

s64 __fixdfdi(double x) {
  u64 a = double_bits(x);
  if (double_is_nan(a)) return 0;
  u64 magnitude;
  int fits = truncated_magnitude(a, &magnitude);
  if (a >> 63) {
    if (!fits || magnitude > 0x8000000000000000ull) return (s64)0x8000000000000000ull;
    return (s64)(0ull - magnitude);
  }
  if (!fits || magnitude > 0x7FFFFFFFFFFFFFFFull) return 0x7FFFFFFFFFFFFFFFll;
  return (s64)magnitude;
}

u64 __fixunsdfdi(double x) {
  u64 a = double_bits(x);
  if (double_is_nan(a) || (a >> 63)) return 0;
  u64 magnitude;
  if (!truncated_magnitude(a, &magnitude)) return ~0ull;
  return magnitude;
}

s64 __fixsfdi(float x) { return __fixdfdi(__extendsfdf2(x)); }
u64 __fixunssfdi(float x) { return __fixunsdfdi(__extendsfdf2(x)); }

float __floatdisf(s64 x) {
  u32 sign = x < 0 ? 0x80000000u : 0;
  u64 magnitude = x < 0 ? 0ull - (u64)x : (u64)x;
  return single_from_bits(single_normalize_round_pack(sign, 127 + 62, magnitude));
}

float __floatundisf(u64 x) {
  return single_from_bits(single_normalize_round_pack(0, 127 + 62, x));
}
