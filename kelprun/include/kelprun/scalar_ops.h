#pragma once
#include <bit>
#include <cmath>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {

// Small operations the recompiled code calls for instructions that are not plain host
// arithmetic. All of them are exact: no fast-math, no contraction.

// TRUNC.W.S as the Allegrex does it: saturating, NaN and +inf to INT_MAX, -inf to INT_MIN.
inline u32 float_to_word(float value) {
  if (std::isnan(value)) return 0x7FFFFFFFu;
  if (value <= -2147483648.0f) return 0x80000000u;
  if (static_cast<double>(value) >= 2147483647.0) return 0x7FFFFFFFu;
  return static_cast<u32>(static_cast<i32>(value));
}

// Raw FPU register bits and their float, for the recompiled single-precision code.
inline float as_float(u32 bits) { return std::bit_cast<float>(bits); }
inline u32 as_word(float value) { return std::bit_cast<u32>(value); }

// ROUND.W.S, CEIL.W.S and FLOOR.W.S: the rounding, then the saturation of TRUNC.W.S.
// CVT.W.S rounds like ROUND.W.S (the guest runs in round-to-nearest).
inline u32 float_round_to_word(float value) { return float_to_word(std::nearbyint(value)); }
inline u32 float_ceil_to_word(float value) { return float_to_word(std::ceil(value)); }
inline u32 float_floor_to_word(float value) { return float_to_word(std::floor(value)); }

// C.cond.S: condition bit 0 is "unordered", bit 1 "equal", bit 2 "less than"; bit 3 only
// selects the signalling form, which raises nothing here.
inline bool fpu_compare(u32 condition, float fs, float ft) {
  if (std::isnan(fs) || std::isnan(ft)) return (condition & 1) != 0;
  return ((condition & 2) != 0 && fs == ft) || ((condition & 4) != 0 && fs < ft);
}

// DIV and DIVU never trap on the host. Where the guest leaves hi and lo unspecified (a zero
// divisor, INT_MIN / -1) the divisor counts as 1: lo = dividend, hi = 0, which is also what
// the reference emulator gives, so the comparison runs cover these cases.
struct Division {
  u32 quotient;
  u32 remainder;
};

inline Division divide_signed(u32 dividend, u32 divisor) {
  const i32 n = static_cast<i32>(dividend);
  const i32 d = static_cast<i32>(divisor);
  if (d == 0 || (n == INT32_MIN && d == -1)) return {dividend, 0};
  return {static_cast<u32>(n / d), static_cast<u32>(n % d)};
}

inline Division divide_unsigned(u32 dividend, u32 divisor) {
  if (divisor == 0) return {dividend, 0};
  return {dividend / divisor, dividend % divisor};
}

inline void set_register(AllegrexContext& ctx, u32 index, u32 value) {
  if (index != 0 && index < 32) ctx.words[index] = value;
}

// SUB: false on signed overflow, and then nothing is written.
inline bool checked_sub(AllegrexContext& ctx, u32 rd, u32 rs, u32 rt) {
  const i64 result = static_cast<i64>(static_cast<i32>(ctx.gpr(rs))) -
                     static_cast<i64>(static_cast<i32>(ctx.gpr(rt)));
  if (result < INT32_MIN || result > INT32_MAX) return false;
  set_register(ctx, rd, static_cast<u32>(result));
  return true;
}

// MADD, MADDU, MSUB, MSUBU on hi:lo, modulo 2^64.
inline void multiply_accumulate(AllegrexContext& ctx, u32 rs_value, u32 rt_value, bool is_signed,
                                bool subtract) {
  const u64 product =
      is_signed ? static_cast<u64>(static_cast<i64>(static_cast<i32>(rs_value)) *
                                   static_cast<i64>(static_cast<i32>(rt_value)))
                : static_cast<u64>(rs_value) * static_cast<u64>(rt_value);
  const u64 acc = (static_cast<u64>(ctx.hi()) << 32) | ctx.lo();
  const u64 result = subtract ? acc - product : acc + product;
  ctx.hi() = static_cast<u32>(result >> 32);
  ctx.lo() = static_cast<u32>(result);
}

inline u32 bit_reverse(u32 value) {
  u32 result = 0;
  for (u32 i = 0; i < 32; ++i) result |= ((value >> i) & 1u) << (31 - i);
  return result;
}

// The FPU condition is bit 23 of fcr31.
inline constexpr u32 kFpuConditionBit = 1u << 23;

inline bool fpu_condition(const AllegrexContext& ctx) {
  return (ctx.words[AllegrexContext::kFcr31] & kFpuConditionBit) != 0;
}

inline void set_fpu_condition(AllegrexContext& ctx, bool condition) {
  u32& fcr31 = ctx.words[AllegrexContext::kFcr31];
  fcr31 = condition ? (fcr31 | kFpuConditionBit) : (fcr31 & ~kFpuConditionBit);
}

inline bool is_inf(float value) { return std::isinf(value); }
inline bool is_nan(float value) { return std::isnan(value); }
inline bool sign_bit(float value) { return (std::bit_cast<u32>(value) >> 31) != 0; }

inline u32 count_leading_zeros(u32 value) { return static_cast<u32>(std::countl_zero(value)); }
inline u32 count_leading_ones(u32 value) { return static_cast<u32>(std::countl_one(value)); }
inline u32 rotate_right(u32 value, u32 count) { return std::rotr(value, static_cast<int>(count & 31)); }
inline u32 rotate_left(u32 value, u32 count) { return std::rotl(value, static_cast<int>(count & 31)); }

inline float float_sqrt(float value) { return std::sqrt(value); }
inline float float_abs(float value) { return std::fabs(value); }
inline float float_min(float a, float b) { return std::fmin(a, b); }
inline float float_max(float a, float b) { return std::fmax(a, b); }
inline float float_sin(float value) { return std::sin(value); }
inline float float_cos(float value) { return std::cos(value); }
inline float float_asin(float value) { return std::asin(value); }

}  // namespace kelprun
