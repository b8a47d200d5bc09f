#pragma once
#include <span>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

// Whole vector instructions with their registers built in; each member takes only the context.
// As with the fixed-register routines, these lists are the only members.

// X(d, s, size): D := S (source prefix) when condition bit 0 is set, else D (target prefix).
#define KELPRUN_VFPU_COND_MOVE_FIXED_MEMBERS(X) X(1, 33, 1) X(2, 2, 4)

// X(test, s, t): singles compared into bits 0, 4 and 5 of the condition word.
#define KELPRUN_VFPU_COMPARE_FIXED_MEMBERS(X)                                           \
  X(equals_zero, 1, 1) X(equals_zero, 8, 8) X(less_than, 0, 32) X(at_least, 0, 64) \
  X(less_than, 67, 64)

// X(d, s, t, size): dot product of two triples or quads into the single D.
#define KELPRUN_VFPU_DOT_FIXED_MEMBERS(X)                                                    \
  X(1, 0, 0, 3) X(1, 0, 0, 4) X(4, 4, 67, 3) X(4, 0, 0, 3) X(5, 5, 67, 3) X(6, 6, 67, 3)    \
  X(7, 7, 66, 3) X(8, 8, 67, 3) X(9, 9, 67, 3) X(10, 10, 67, 3) X(0, 1, 2, 4) X(0, 0, 1, 3) \
  X(0, 0, 0, 3) X(36, 1, 1, 3) X(68, 2, 2, 3) X(11, 11, 66, 3)

// X(d, s, t, size): vector S times the single T.
#define KELPRUN_VFPU_SCALE_FIXED_MEMBERS(X)                                                  \
  X(1, 1, 37, 3) X(2, 2, 69, 3) X(3, 2, 35, 4) X(3, 3, 67, 2) X(0, 1, 3, 4) X(0, 0, 1, 3) \
  X(0, 0, 1, 4) X(0, 0, 5, 3)

namespace kelprun {

// Tests of vfpu_compare_fixed; any test with a NaN operand is false.
enum class VfpuCompareTest : u32 {
  equals_zero,  // s == 0 (also -0); T is read but not used
  less_than,    // s < t
  at_least,     // s >= t
};

struct VfpuFixedOpMember {
  u32 d;
  u32 s;
  u32 t;
  u32 size;
};

struct VfpuCompareMember {
  VfpuCompareTest test;
  u32 s;
  u32 t;
};

#define KELPRUN_VFPU_COND_MOVE_MEMBER(d, s, size) VfpuFixedOpMember{d, s, 0, size},
#define KELPRUN_VFPU_OP_MEMBER(d, s, t, size) VfpuFixedOpMember{d, s, t, size},
#define KELPRUN_VFPU_COMPARE_MEMBER(test, s, t) VfpuCompareMember{VfpuCompareTest::test, s, t},
inline constexpr VfpuFixedOpMember kVfpuCondMoveFixedMembers[] = {
    KELPRUN_VFPU_COND_MOVE_FIXED_MEMBERS(KELPRUN_VFPU_COND_MOVE_MEMBER)};
inline constexpr VfpuCompareMember kVfpuCompareFixedMembers[] = {
    KELPRUN_VFPU_COMPARE_FIXED_MEMBERS(KELPRUN_VFPU_COMPARE_MEMBER)};
inline constexpr VfpuFixedOpMember kVfpuDotFixedMembers[] = {
    KELPRUN_VFPU_DOT_FIXED_MEMBERS(KELPRUN_VFPU_OP_MEMBER)};
inline constexpr VfpuFixedOpMember kVfpuScaleFixedMembers[] = {
    KELPRUN_VFPU_SCALE_FIXED_MEMBERS(KELPRUN_VFPU_OP_MEMBER)};
#undef KELPRUN_VFPU_COND_MOVE_MEMBER
#undef KELPRUN_VFPU_OP_MEMBER
#undef KELPRUN_VFPU_COMPARE_MEMBER

constexpr bool vfpu_has_op_member(std::span<const VfpuFixedOpMember> members, u32 d, u32 s, u32 t,
                                  u32 size) {
  for (const VfpuFixedOpMember& m : members) {
    if (m.d == d && m.s == s && m.t == t && m.size == size) return true;
  }
  return false;
}

constexpr bool vfpu_has_compare_member(VfpuCompareTest test, u32 s, u32 t) {
  for (const VfpuCompareMember& m : kVfpuCompareFixedMembers) {
    if (m.test == test && m.s == s && m.t == t) return true;
  }
  return false;
}

template <u32 D, u32 S, u32 Size>
  requires(vfpu_has_op_member(kVfpuCondMoveFixedMembers, D, S, 0, Size))
void vfpu_cond_move_fixed(AllegrexContext& context);

template <VfpuCompareTest Test, u32 S, u32 T>
  requires(vfpu_has_compare_member(Test, S, T))
void vfpu_compare_fixed(AllegrexContext& context);

template <u32 D, u32 S, u32 T, u32 Size>
  requires(vfpu_has_op_member(kVfpuDotFixedMembers, D, S, T, Size))
void vfpu_dot_fixed(AllegrexContext& context);

template <u32 D, u32 S, u32 T, u32 Size>
  requires(vfpu_has_op_member(kVfpuScaleFixedMembers, D, S, T, Size))
void vfpu_scale_fixed(AllegrexContext& context);

}  // namespace kelprun
