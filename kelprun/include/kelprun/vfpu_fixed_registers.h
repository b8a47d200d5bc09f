#pragma once
#include <span>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

// Vector routines with their register built in, one per register that the generated code uses.
// Each member behaves exactly as the operation by number with the same arguments; the word
// indices are computed at compile time. The lists below are the only members: each is
// instantiated once in vfpu_fixed_registers.cpp, and naming any other register does not compile.

// X(number, size)
#define KELPRUN_VFPU_READ_FIXED_MEMBERS(X) \
  X(0, 1) X(1, 1) X(2, 1) X(4, 1) X(8, 1) X(32, 1) X(33, 1) X(34, 1) X(36, 1) X(37, 1) \
  X(64, 1) X(65, 1) X(67, 1) X(96, 1) X(97, 1) X(104, 1) X(3, 2) X(5, 2) X(36, 2) X(69, 2) \
  X(0, 3) X(1, 3) X(2, 3) X(3, 3) X(4, 3) X(5, 3) X(6, 3) X(7, 3) X(8, 3) X(9, 3) X(10, 3) \
  X(11, 3) X(64, 3) X(65, 3) X(66, 3) X(67, 3) X(68, 3) X(0, 4) X(1, 4) X(2, 4) X(3, 4) \
  X(4, 4) X(5, 4) X(6, 4) X(7, 4) X(8, 4) X(9, 4) X(10, 4) X(11, 4) X(32, 4) X(33, 4) \
  X(34, 4) X(35, 4) X(36, 4) X(37, 4) X(38, 4) X(40, 4)

// X(number, size, which): which 0 applies the source prefix, 1 the target prefix.
#define KELPRUN_VFPU_READ_FIXED_PREFIXED_MEMBERS(X) \
  X(0, 1, 0) X(1, 1, 0) X(2, 1, 0) X(4, 1, 0) X(8, 1, 0) X(32, 1, 0) X(33, 1, 0) X(34, 1, 0) \
  X(37, 1, 0) X(64, 1, 0) X(65, 1, 0) X(67, 1, 0) X(96, 1, 0) X(97, 1, 0) X(104, 1, 0) \
  X(3, 2, 0) X(5, 2, 0) X(36, 2, 0) X(69, 2, 0) X(0, 3, 0) X(1, 3, 0) X(2, 3, 0) X(3, 3, 0) \
  X(4, 3, 0) X(64, 3, 0) X(65, 3, 0) X(68, 3, 0) X(0, 4, 0) X(1, 4, 0) X(2, 4, 0) X(3, 4, 0) \
  X(4, 4, 0) X(5, 4, 0) X(7, 4, 0) X(8, 4, 0) X(9, 4, 0) X(10, 4, 0) X(11, 4, 0) X(32, 4, 0) \
  X(36, 4, 0) X(0, 1, 1) X(1, 1, 1) X(2, 1, 1) X(8, 1, 1) X(32, 1, 1) X(33, 1, 1) X(34, 1, 1) \
  X(36, 1, 1) X(64, 1, 1) X(96, 1, 1) X(97, 1, 1) X(1, 3, 1) X(3, 3, 1) X(65, 3, 1) \
  X(66, 3, 1) X(0, 4, 1) X(1, 4, 1) X(2, 4, 1) X(3, 4, 1) X(6, 4, 1) X(7, 4, 1) X(36, 4, 1) \
  X(40, 4, 1)

// X(number, size)
#define KELPRUN_VFPU_WRITE_FIXED_MEMBERS(X) \
  X(0, 1) X(1, 1) X(2, 1) X(4, 1) X(5, 1) X(6, 1) X(7, 1) X(8, 1) X(9, 1) X(10, 1) X(11, 1) \
  X(32, 1) X(33, 1) X(34, 1) X(36, 1) X(37, 1) X(64, 1) X(65, 1) X(67, 1) X(68, 1) X(70, 1) \
  X(71, 1) X(96, 1) X(97, 1) X(102, 1) X(103, 1) X(3, 2) X(101, 2) X(102, 2) X(103, 2) \
  X(0, 3) X(1, 3) X(2, 3) X(3, 3) X(4, 3) X(5, 3) X(6, 3) X(7, 3) X(8, 3) X(9, 3) X(10, 3) \
  X(11, 3) X(35, 3) X(100, 3) X(0, 4) X(1, 4) X(2, 4) X(3, 4) X(4, 4) X(5, 4) X(6, 4) X(7, 4) \
  X(8, 4) X(9, 4) X(10, 4) X(11, 4) X(35, 4) X(36, 4) X(37, 4)

// X(number): columns stored as raw quads.
#define KELPRUN_VFPU_STORE_QUAD_FIXED_MEMBERS(X) \
  X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11)

// X(number): singles.
#define KELPRUN_VFPU_MOVE_TO_FIXED_MEMBERS(X) \
  X(0) X(1) X(2) X(4) X(8) X(32) X(33) X(34) X(35) X(64) X(65) X(66) X(96)

// X(number): singles.
#define KELPRUN_VFPU_MOVE_FROM_FIXED_MEMBERS(X) \
  X(0) X(1) X(3) X(5) X(8) X(32) X(35) X(37) X(64) X(67) X(69)

namespace kelprun {

struct VfpuFixedMember {
  u32 number;
  u32 size;
  u32 which;
};

#define KELPRUN_VFPU_MEMBER(number, size) VfpuFixedMember{number, size, 0},
#define KELPRUN_VFPU_PREFIXED_MEMBER(number, size, which) VfpuFixedMember{number, size, which},
#define KELPRUN_VFPU_SINGLE_MEMBER(number) VfpuFixedMember{number, 1, 0},
#define KELPRUN_VFPU_QUAD_MEMBER(number) VfpuFixedMember{number, 4, 0},
inline constexpr VfpuFixedMember kVfpuReadFixedMembers[] = {
    KELPRUN_VFPU_READ_FIXED_MEMBERS(KELPRUN_VFPU_MEMBER)};
inline constexpr VfpuFixedMember kVfpuReadFixedPrefixedMembers[] = {
    KELPRUN_VFPU_READ_FIXED_PREFIXED_MEMBERS(KELPRUN_VFPU_PREFIXED_MEMBER)};
inline constexpr VfpuFixedMember kVfpuWriteFixedMembers[] = {
    KELPRUN_VFPU_WRITE_FIXED_MEMBERS(KELPRUN_VFPU_MEMBER)};
inline constexpr VfpuFixedMember kVfpuStoreQuadFixedMembers[] = {
    KELPRUN_VFPU_STORE_QUAD_FIXED_MEMBERS(KELPRUN_VFPU_QUAD_MEMBER)};
inline constexpr VfpuFixedMember kVfpuMoveToFixedMembers[] = {
    KELPRUN_VFPU_MOVE_TO_FIXED_MEMBERS(KELPRUN_VFPU_SINGLE_MEMBER)};
inline constexpr VfpuFixedMember kVfpuMoveFromFixedMembers[] = {
    KELPRUN_VFPU_MOVE_FROM_FIXED_MEMBERS(KELPRUN_VFPU_SINGLE_MEMBER)};
#undef KELPRUN_VFPU_MEMBER
#undef KELPRUN_VFPU_PREFIXED_MEMBER
#undef KELPRUN_VFPU_SINGLE_MEMBER
#undef KELPRUN_VFPU_QUAD_MEMBER

constexpr bool vfpu_has_member(std::span<const VfpuFixedMember> members, u32 number, u32 size,
                               u32 which = 0) {
  for (const VfpuFixedMember& m : members) {
    if (m.number == number && m.size == size && m.which == which) return true;
  }
  return false;
}

// vfpu_apply_prefix with the prefix (0 source, 1 target) and size built in: 8 members.
template <u32 Which, u32 Size>
  requires(Which <= 1 && Size >= 1 && Size <= 4)
void vfpu_apply_prefix_fixed(const AllegrexContext& context, float* buffer);

// vfpu_read_vector of the register.
template <u32 Number, u32 Size>
  requires(vfpu_has_member(kVfpuReadFixedMembers, Number, Size))
void vfpu_read_fixed(const AllegrexContext& context, float* out);

// vfpu_read_fixed, then vfpu_apply_prefix_fixed of the prefix and the register's size.
template <u32 Number, u32 Size, u32 Which>
  requires(vfpu_has_member(kVfpuReadFixedPrefixedMembers, Number, Size, Which))
void vfpu_read_fixed_prefixed(const AllegrexContext& context, float* out);

// vfpu_write_vector of the register: saturation, mask, store, prefix reset.
template <u32 Number, u32 Size>
  requires(vfpu_has_member(kVfpuWriteFixedMembers, Number, Size))
void vfpu_write_fixed(AllegrexContext& context, const float* in);

// Stores four raw words into the column quad; no prefix, no reset.
template <u32 Number>
  requires(vfpu_has_member(kVfpuStoreQuadFixedMembers, Number, 4))
void vfpu_store_quad_fixed(AllegrexContext& context, const float* in);

// Stores a 32-bit pattern into the single; no prefix, no reset.
template <u32 Number>
  requires(vfpu_has_member(kVfpuMoveToFixedMembers, Number, 1))
void vfpu_move_to_fixed(AllegrexContext& context, u32 bits);

// The single's 32-bit pattern; no prefix.
template <u32 Number>
  requires(vfpu_has_member(kVfpuMoveFromFixedMembers, Number, 1))
u32 vfpu_move_from_fixed(const AllegrexContext& context);

}  // namespace kelprun
