#include "sdk/math.h"

/* The polynomials keep to about one unit in the last place on their reduced ranges. */

static const float kFourOverPi = 1.27323954473516f;
/* pi/4 in four parts; the first three have short significands, so that their products with
   the small integers of the reduction are exact. */
static const float kPiOver4A = 0.78515625f;
static const float kPiOver4B = 2.4187564849853515625e-4f;
static const float kPiOver4C = 3.7747668102383614e-8f;
static const float kPiOver4D = 1.2816720341285448e-12f;
static const float kPiOver2 = 1.5707963267948966f;
static const float kPiOver4 = 0.7853981633974483f;

float fabsf(float x) { return x < 0.0f ? -x : x; }

float sqrtf(float x) { return __builtin_sqrtf(x); }

/* |y| doubled while it stays at most half the rest, then taken off: each subtraction is exact
   (the rest lies below twice the amount) and lowers the rest's exponent. */
float fmodf(float x, float y) {
  float rest = fabsf(x);
  const float m = fabsf(y);
  if (rest - rest != 0.0f || m != m || m == 0.0f) return __builtin_nanf("");
  if (rest < m || m - m != 0.0f) return x;
  while (rest >= m) {
    float amount = m;
    while (amount <= rest * 0.5f) amount += amount;
    rest -= amount;
  }
  return x < 0.0f ? -rest : rest;
}

static float sin_poly(float x) {
  const float z = x * x;
  return ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * x + x;
}

static float cos_poly(float x) {
  const float z = x * x;
  return ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z -
         0.5f * z + 1.0f;
}

/* x reduced by j quarter turns of pi/4 steps: j even, the remainder in -pi/4..pi/4. */
static float reduce(float x, unsigned* octant) {
  unsigned j = (unsigned)(x * kFourOverPi);
  float y = (float)j;
  if (j & 1) {
    j += 1;
    y += 1.0f;
  }
  *octant = j & 7;
  return (((x - y * kPiOver4A) - y * kPiOver4B) - y * kPiOver4C) - y * kPiOver4D;
}

static float sin_cos(float x, int cosine) {
  int negative = 0;
  if (x < 0.0f) {
    x = -x;
    negative = !cosine;
  }
  unsigned octant;
  const float r = reduce(x, &octant);
  if (cosine) octant = (octant + 2) & 7;
  if (octant > 3) {
    negative = !negative;
    octant -= 4;
  }
  const float value = octant == 0 ? sin_poly(r) : cos_poly(r);
  return negative ? -value : value;
}

float sinf(float x) { return sin_cos(x, 0); }

float cosf(float x) { return sin_cos(x, 1); }

float atanf(float x) {
  const int negative = x < 0.0f;
  if (negative) x = -x;
  /* The base angle in two parts: the float nearest it and what that misses. */
  float base = 0.0f;
  float base_rest = 0.0f;
  if (x > 2.414213562373095f) {
    base = kPiOver2;
    base_rest = -4.37113900018624283e-8f;
    x = -1.0f / x;
  } else if (x > 0.4142135623730950f) {
    base = kPiOver4;
    base_rest = -2.18556950009312141e-8f;
    x = (x - 1.0f) / (x + 1.0f);
  }
  const float z = x * x;
  const float poly = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z -
                      3.33329491539e-1f) *
                     z * x;
  const float value = base + (x + (poly + base_rest));
  return negative ? -value : value;
}

/* a split into a high half of 12 bits and the rest, for exact products. */
static void split(float a, float* high, float* low) {
  const float c = 4097.0f * a;
  *high = c - (c - a);
  *low = a - *high;
}

/* (y - t x) / x for t = y / x, from the exact product t x: what the rounded quotient lost. */
static float quotient_rest(float y, float x, float t) {
  float th, tl, xh, xl;
  split(t, &th, &tl);
  split(x, &xh, &xl);
  const float product = t * x;
  const float product_error = ((th * xh - product) + th * xl + tl * xh) + tl * xl;
  return ((y - product) - product_error) / x;
}

float atan2f(float y, float x) {
  if (x == 0.0f) {
    if (y == 0.0f) return 0.0f;
    return y < 0.0f ? -kPiOver2 : kPiOver2;
  }
  const float t = y / x;
  /* atan(t + e) = atan(t) + e / (1 + t^2) to first order. */
  const float angle = atanf(t) + quotient_rest(y, x, t) / (1.0f + t * t);
  if (x > 0.0f) return angle;
  return y < 0.0f ? angle - SDK_PI : angle + SDK_PI;
}

/* asin on 0..0.5, where the polynomial holds. */
static float asin_poly(float x) {
  const float z = x * x;
  return ((((4.2163199048e-2f * z + 2.4181311049e-2f) * z + 4.5470025998e-2f) * z +
           7.4953002686e-2f) *
              z +
          1.6666752422e-1f) *
             z * x +
         x;
}

float asinf(float x) {
  const int negative = x < 0.0f;
  const float a = negative ? -x : x;
  if (a > 1.0f) return (x - x) / (x - x);
  const float value =
      a > 0.5f ? kPiOver2 - 2.0f * asin_poly(sqrtf(0.5f * (1.0f - a))) : asin_poly(a);
  return negative ? -value : value;
}

float acosf(float x) {
  if (x > 1.0f || x < -1.0f) return (x - x) / (x - x);
  if (x > 0.5f) return 2.0f * asin_poly(sqrtf(0.5f * (1.0f - x)));
  if (x < -0.5f) return SDK_PI - 2.0f * asin_poly(sqrtf(0.5f * (1.0f + x)));
  return kPiOver2 - asin_poly(x);
}
