/*
 * Evaluates curves between two values, adds steps to numbers held between limits, and edits bits
 * packed into bytes. Nothing is remembered between calls: the caller owns the frame counter and
 * passes it with the length each time. The vector curves run the scalar ones once per component,
 * and the bit runs go through the single-bit functions, which do the bounds check.
 */
#include "core/base/math_curves.h"

namespace {

// Each pass doubles the exponent: 1, 2 and 3 squarings give the 2nd, 4th and 8th power.
float power_of_two_steps(float base, int squarings) {
  for (int i = 0; i < squarings; ++i) base *= base;
  return base;
}

// The weight of the start value at frame i of n.
float curve_weight(int32_t i, int32_t n, int32_t kind) {
  const float p = static_cast<float>(i) / static_cast<float>(n);
  const float rest = static_cast<float>(n - i) / static_cast<float>(n);
  switch (kind) {
    case 0:
      return rest;
    case 1:
    case 2:
    case 3:
      return power_of_two_steps(1.0f - p, kind);
    case 4:
    case 5:
    case 6:
      return power_of_two_steps(rest, kind - 3);
    default:
      return 0.0f;
  }
}

template <typename Curve>
void per_component(MathVec3* out, const MathVec3* start, const MathVec3* end, Curve curve) {
  out->x = curve(start->x, end->x);
  out->y = curve(start->y, end->y);
  out->z = curve(start->z, end->z);
}

}  // namespace

extern "C" {

float MathLerpFloat(float a, float b, float t) { return a - t * (a - b); }

int32_t MathLerpInt(int32_t a, int32_t b, float t) {
  return static_cast<int32_t>(static_cast<float>(a) - t * static_cast<float>(a - b));
}

// The range checks leave 0 <= i < n for curve_weight, so its divisions never meet n = 0. From 0 to
// 100 with i 1, n 4 and kind 2, the weight is 0.75^4 = 0.316 and the result about 68.4.
float MathCurveFloat(int32_t i, int32_t n, int32_t kind, float start, float end) {
  if (kind < 0 || kind > 6) return 0.0f;
  if (i < 0) return start;
  if (i >= n) return end;
  return end - curve_weight(i, n, kind) * (end - start);
}

// Two parabolas joined by a line through the midpoint at frame h. From 0 to 100 with n 10 and c 2,
// room is 16 and g is 3.125: frame 2 gives 12.5, frame 8 gives 87.5, and the frames between
// advance by 12.5 each.
float MathEaseFloat(int32_t i, int32_t n, int32_t c, float start, float end) {
  if (i < 0) return start;
  if (i >= n) return end;
  const int32_t h = n >> 1;
  const int32_t room = c * (2 * h - c);
  if (c == 0 || room == 0) return MathCurveFloat(i, n, 0, start, end);
  const float g = 0.5f * (end - start) / static_cast<float>(room);
  const float fi = static_cast<float>(i);
  if (i < c) return start + g * fi * fi;
  if (i < n - c) return 0.5f * (start + end) + 2.0f * static_cast<float>(c) * g * (fi - h);
  const float left = fi - static_cast<float>(n);
  return end - g * left * left;
}

void MathCurveVec(MathVec3* out, int32_t i, int32_t n, int32_t kind, const MathVec3* start,
                  const MathVec3* end) {
  per_component(out, start, end,
                [&](float a, float b) { return MathCurveFloat(i, n, kind, a, b); });
}

void MathEaseVec(MathVec3* out, int32_t i, int32_t n, int32_t c, const MathVec3* start,
                 const MathVec3* end) {
  per_component(out, start, end, [&](float a, float b) { return MathEaseFloat(i, n, c, a, b); });
}

// The weights sum to 1 for any t. At t = 0 the result is the midpoint of p0 and p1, at t = 1 that
// of p1 and p2, so segments over consecutive points join.
void MathSplineBlend(MathVec3* out, const MathVec3* p0, const MathVec3* p1, const MathVec3* p2,
                     float t) {
  const float w0 = 0.5f * (1.0f - t) * (1.0f - t);
  const float w1 = 0.5f + t * (1.0f - t);
  const float w2 = 0.5f * t * t;
  out->x = w0 * p0->x + w1 * p1->x + w2 * p2->x;
  out->y = w0 * p0->y + w1 * p1->y + w2 * p2->y;
  out->z = w0 * p0->z + w1 * p1->z + w2 * p2->z;
}

int32_t MathClampAddInt(int32_t a, int32_t d, int32_t lo, int32_t hi) {
  const int32_t v = a + d;
  if (v < lo) return lo;
  return v > hi ? hi : v;
}

float MathClampAddFloat(float a, float d, float lo, float hi) {
  const float v = a + d;
  if (v < lo) return lo;
  return v > hi ? hi : v;
}

// Returns 1 only when a limit changed the sum: within 0 to 100, 95 + 10 stores 100 and returns 1,
// 90 + 10 returns 0.
int MathClampAddIntRef(int32_t* value, int32_t d, int32_t lo, int32_t hi) {
  const int32_t v = *value + d;
  *value = MathClampAddInt(*value, d, lo, hi);
  return *value != v;
}

int MathClampAddFloatRef(float* value, float d, float lo, float hi) {
  const float v = *value + d;
  *value = MathClampAddFloat(*value, d, lo, hi);
  return *value != v;
}

// The overshoot is dropped: 350 + 20 within 0 to 360 gives 0, not 10.
float MathWrapAddFloat(float a, float d, float lo, float hi) {
  const float v = a + d;
  if (v < lo) return hi;
  return v > hi ? lo : v;
}

int32_t MathWrapAddInt(int32_t a, int32_t d, int32_t lo, int32_t hi) {
  const int32_t v = a + d;
  const int32_t span = hi - lo;
  if (span == 0) return lo;  // the remainder would be by 0
  // A remainder by 1 is 0, which would make the formulas below give hi + 1 or lo - 1.
  if (span == 1) {
    if (v < lo) return hi;
    return v > hi ? lo : v;
  }
  if (v < lo) return hi - (lo - v) % span + 1;
  if (v > hi) return lo + (v - hi) % span - 1;
  return v;
}

int BitArrayTest(const uint8_t* array, uint32_t bytes, uint32_t n) {
  if (n >= 8 * bytes) return 0;
  return (array[n >> 3] >> (n & 7)) & 1;
}

void BitArraySet(uint8_t* array, uint32_t bytes, uint32_t n) {
  if (n < 8 * bytes) array[n >> 3] |= static_cast<uint8_t>(1u << (n & 7));
}

void BitArrayClear(uint8_t* array, uint32_t bytes, uint32_t n) {
  if (n < 8 * bytes) array[n >> 3] &= static_cast<uint8_t>(~(1u << (n & 7)));
}

// Bit k of the result is array bit first + k, for at most 32 bits; the run may cross bytes.
uint32_t BitArrayGetRun(const uint8_t* array, uint32_t bytes, uint32_t first, uint32_t count) {
  uint32_t mask = 0;
  for (uint32_t k = 0; k < count && k < 32; ++k) {
    mask |= static_cast<uint32_t>(BitArrayTest(array, bytes, first + k)) << k;
  }
  return mask;
}

void BitArraySetRun(uint8_t* array, uint32_t bytes, uint32_t first, uint32_t count, uint32_t mask) {
  for (uint32_t k = 0; k < count && k < 32; ++k) {
    if ((mask >> k) & 1) {
      BitArraySet(array, bytes, first + k);
    } else {
      BitArrayClear(array, bytes, first + k);
    }
  }
}

}  // extern "C"
