/*
 * Tests for the operands C++ leaves undefined before using the built-in operators, and works out
 * powers on unsigned magnitudes with the sign put back last.
 */
#include "core/base/seq_numbers.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kInvalid = INT32_MAX;
// Magnitudes are kept at most one past 2^31, so that a product of two fits 64 bits.
constexpr uint64_t kCap = (uint64_t{1} << 31) + 1;

uint64_t capped(uint64_t value) { return value < kCap ? value : kCap; }

}  // namespace

int32_t SeqDivide(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == kMin && b == -1) return kMin;
  return a / b;
}

int32_t SeqRemainder(int32_t a, int32_t b) {
  if (b == 0) return a;
  // Right for every a, since a remainder by -1 is 0; it keeps INT_MIN away from the operator.
  if (b == -1) return 0;
  return a % b;
}

int32_t SeqPower(int32_t base, int32_t exponent) {
  const bool negative = base < 0 && (exponent & 1) != 0;
  uint64_t magnitude = base < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{base})
                                : static_cast<uint64_t>(base);
  if (exponent < 0) {
    if (magnitude == 0) return kInvalid;
    if (magnitude != 1) return 0;
    return negative ? -1 : 1;
  }
  uint64_t result = 1;
  for (auto e = static_cast<uint32_t>(exponent); e != 0; e >>= 1) {
    // For 3^5 the bits 101 multiply in 3, then 81, giving 243. A result at the cap stays there,
    // since magnitude is then at least 2.
    if ((e & 1) != 0) result = capped(result * magnitude);
    magnitude = capped(magnitude * magnitude);
  }
  // A negative result may reach 2^31 exactly: (-2)^31 is INT_MIN.
  if (negative) return result <= uint64_t{1} << 31 ? static_cast<int32_t>(0 - result) : kInvalid;
  return result < uint64_t{1} << 31 ? static_cast<int32_t>(result) : kInvalid;
}

int32_t SeqTruncate(float value) {
  // Both bounds are exact floats: -2^31 converts, 2^31 does not.
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return kInvalid;
  return static_cast<int32_t>(value);
}

int32_t SeqSaturate(int64_t value) {
  if (value < kMin) return kMin;
  if (value > kInvalid) return kInvalid;
  return static_cast<int32_t>(value);
}
