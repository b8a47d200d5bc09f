/*
 * Keeps the guest registers in one flat word array, with index constants marking where each group
 * begins. The non-const accessors return references into that array, so writing through one
 * changes the state directly; none checks its index.
 */
#pragma once
#include <cstddef>

#include "kelprun/types.h"

namespace kelprun {

// The guest CPU state: 212 words, saved whole by guest threads, so the layout is fixed.
struct AllegrexContext {
  static constexpr std::size_t kWordCount = 212;
  static constexpr u32 kHi = 32;
  static constexpr u32 kLo = 33;
  static constexpr u32 kPc = 34;
  static constexpr u32 kFpr0 = 35;
  static constexpr u32 kFcr31 = 67;
  // 128 words, 68 to 195; the control words then fill 196 to 211, ending exactly at kWordCount.
  static constexpr u32 kVfpr0 = 68;
  static constexpr u32 kVfpuControl0 = 196;

  // Register names by MIPS number.
  static constexpr u32 kZero = 0, kAt = 1, kV0 = 2, kV1 = 3, kA0 = 4, kA1 = 5, kA2 = 6, kA3 = 7;
  static constexpr u32 kT0 = 8, kT1 = 9, kT2 = 10, kT3 = 11, kS0 = 16, kGp = 28, kSp = 29,
                       kFp = 30, kRa = 31;

  // No initializer: a default-initialized context holds indeterminate words.
  u32 words[kWordCount];

  u32& gpr(u32 index) { return words[index]; }
  u32 gpr(u32 index) const { return words[index]; }
  u32& pc() { return words[kPc]; }
  u32 pc() const { return words[kPc]; }
  u32& hi() { return words[kHi]; }
  u32& lo() { return words[kLo]; }
  u32& fpr(u32 index) { return words[kFpr0 + index]; }
  u32& fcr31() { return words[kFcr31]; }
  u32& ra() { return words[kRa]; }
  u32& sp() { return words[kSp]; }
  u32& v0() { return words[kV0]; }
  u32& v1() { return words[kV1]; }
  u32& a0() { return words[kA0]; }
  u32& a1() { return words[kA1]; }
  u32& a2() { return words[kA2]; }
  u32& a3() { return words[kA3]; }
  // Valid for 0 to 7: arg(4) reads words[8], t0, and arg(7) reads words[11], t3.
  u32 arg(u32 index) const { return words[kA0 + index]; }  // a0-a3, then t0-t3 (EABI)
};

static_assert(sizeof(AllegrexContext) == 848, "the saved register set is 848 bytes");

}  // namespace kelprun
