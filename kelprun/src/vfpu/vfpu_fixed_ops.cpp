/*
 * Carries out four VFPU operations whose register numbers and sizes are template arguments, so
 * their lane words are fixed at compile time. Each operation copies its operands from the context
 * into local buffers, applies the source and target prefixes there and computes on the copies.
 * Three then write D through write_prefixed(), while the compare updates the condition bits and
 * resets the prefixes. The macros at the end instantiate the listed combinations.
 */
#include "kelprun/vfpu_fixed_ops.h"

#include "kelprun/vfpu_ops.h"
#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun {
namespace {

// Raw read of a vector with compile-time words into a zeroed four-lane buffer.
template <u32 Number, u32 Size>
void read_raw(const AllegrexContext& context, float* out) {
  vfpu_read_words(context, out, vfpu_lane_words<Number, Size>.data(), Size);
}

template <u32 D, u32 Size>
void write_prefixed(AllegrexContext& context, const float* in) {
  vfpu_write_words(context, in, vfpu_lane_words<D, Size>.data(), Size);
}

}  // namespace

// D is written whichever way the condition goes. When the move is not taken, D's old lanes still
// pass through the target prefix and the write, so this is not the same as skipping the
// instruction.
template <u32 D, u32 S, u32 Size>
  requires(vfpu_has_op_member(kVfpuCondMoveFixedMembers, D, S, 0, Size))
void vfpu_cond_move_fixed(AllegrexContext& context) {
  float moved[4] = {};
  read_raw<S, Size>(context, moved);
  vfpu_apply_prefix(context, moved, Size, kVfpuApplySource);
  float kept[4] = {};
  read_raw<D, Size>(context, kept);
  vfpu_apply_prefix(context, kept, Size, kVfpuApplyTarget);
  // Bit 0 alone decides; the other condition bits are ignored.
  const bool condition = (vfpu_control(context, kVfpuCondition) & 1) != 0;
  write_prefixed<D, Size>(context, condition ? moved : kept);
}

// T is read and prefixed for each test, though equals_zero looks only at S. That test also holds
// for -0.0, which compares equal to 0.0f.
template <VfpuCompareTest Test, u32 S, u32 T>
  requires(vfpu_has_compare_member(Test, S, T))
void vfpu_compare_fixed(AllegrexContext& context) {
  float s[4] = {};
  read_raw<S, 1>(context, s);
  vfpu_apply_prefix(context, s, 1, kVfpuApplySource);
  float t[4] = {};
  read_raw<T, 1>(context, t);
  vfpu_apply_prefix(context, t, 1, kVfpuApplyTarget);
  // The ordered comparisons are false for a NaN operand.
  bool result = false;
  if constexpr (Test == VfpuCompareTest::equals_zero) result = s[0] == 0.0f;
  if constexpr (Test == VfpuCompareTest::less_than) result = s[0] < t[0];
  if constexpr (Test == VfpuCompareTest::at_least) result = s[0] >= t[0];
  constexpr u32 kResultBits = 0x31;  // bits 0, 4 and 5
  // A reference, so the assignment below changes the context itself.
  u32& condition = vfpu_control(context, kVfpuCondition);
  // Bits outside the mask survive: 0x0E becomes 0x3F on a true result, and 0x3F becomes 0x0E on a
  // false one.
  condition = (condition & ~kResultBits) | (result ? kResultBits : 0);
  vfpu_reset_prefixes(context);
}

template <u32 D, u32 S, u32 T, u32 Size>
  requires(vfpu_has_op_member(kVfpuDotFixedMembers, D, S, T, Size))
void vfpu_dot_fixed(AllegrexContext& context) {
  // Lane 3 of a triple is zero and still passes through the prefixes' lane-3 fields.
  float s[4] = {};
  float t[4] = {};
  read_raw<S, Size>(context, s);
  read_raw<T, Size>(context, t);
  vfpu_apply_prefix(context, s, 4, kVfpuApplySource);
  vfpu_apply_prefix(context, t, 4, kVfpuApplyTarget);
  // The sum is a single value, so just lane 0 is written, whatever the size of the operands.
  const float d[4] = {vfpu_dot4(s, t)};
  write_prefixed<D, 1>(context, d);
}

template <u32 D, u32 S, u32 T, u32 Size>
  requires(vfpu_has_op_member(kVfpuScaleFixedMembers, D, S, T, Size))
void vfpu_scale_fixed(AllegrexContext& context) {
  float s[4] = {};
  read_raw<S, Size>(context, s);
  vfpu_apply_prefix(context, s, Size, kVfpuApplySource);
  // Every lane takes T through the target prefix with its swizzle cleared.
  float t[4] = {};
  read_raw<T, 1>(context, t);
  // Only t[0] was loaded. Clearing the low eight bits makes every lane select it, where the usual
  // swizzle would pick the zeros in lanes 1 to 3; the remaining prefix bits still apply. Without
  // prefixes, S = (1, 3, 5) and T = 2 give (2, 6, 10).
  vfpu_apply_prefix_word(vfpu_control(context, kVfpuTargetPrefix) & ~0xFFu, t, Size);
  float d[4] = {};
  for (u32 i = 0; i < Size; ++i) d[i] = s[i] * t[i];
  // Both operands were copied out beforehand, so D may overlap S or T without disturbing the
  // products.
  write_prefixed<D, Size>(context, d);
}

// The template bodies are defined in this source file, so callers elsewhere can link only to
// combinations instantiated here; a new one has to be in the member list.
#define KELPRUN_VFPU_COND_MOVE(d, s, size) \
  template void vfpu_cond_move_fixed<d, s, size>(AllegrexContext&);
KELPRUN_VFPU_COND_MOVE_FIXED_MEMBERS(KELPRUN_VFPU_COND_MOVE)
#undef KELPRUN_VFPU_COND_MOVE

#define KELPRUN_VFPU_COMPARE(test, s, t) \
  template void vfpu_compare_fixed<VfpuCompareTest::test, s, t>(AllegrexContext&);
KELPRUN_VFPU_COMPARE_FIXED_MEMBERS(KELPRUN_VFPU_COMPARE)
#undef KELPRUN_VFPU_COMPARE

#define KELPRUN_VFPU_DOT(d, s, t, size) \
  template void vfpu_dot_fixed<d, s, t, size>(AllegrexContext&);
KELPRUN_VFPU_DOT_FIXED_MEMBERS(KELPRUN_VFPU_DOT)
#undef KELPRUN_VFPU_DOT

#define KELPRUN_VFPU_SCALE(d, s, t, size) \
  template void vfpu_scale_fixed<d, s, t, size>(AllegrexContext&);
KELPRUN_VFPU_SCALE_FIXED_MEMBERS(KELPRUN_VFPU_SCALE)
#undef KELPRUN_VFPU_SCALE

}  // namespace kelprun
