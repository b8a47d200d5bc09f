/*
 * Supplies VFPU register access whose register number and lane count are template arguments, so
 * the lane positions come from a table picked by those arguments and not from run-time decoding.
 * Reads fill a caller's buffer and may then pass it through a source or target prefix; the general
 * write ends in the destination-prefix step, while the quad store and the single-word moves bypass
 * prefixes. The templates are defined in this source file, so other translation units can link
 * only to the instantiations at the end.
 */
#include "kelprun/vfpu_fixed_registers.h"

#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun {
template <u32 Which, u32 Size>
  requires(Which <= 1 && Size >= 1 && Size <= 4)
void vfpu_apply_prefix_fixed(const AllegrexContext& context, float* buffer) {
  // Which doubles as the index of the control register that holds the prefix, hence the bound of 1
  // in the constraint.
  vfpu_apply_prefix(context, buffer, Size, Which);
}

template <u32 Number, u32 Size>
  requires(vfpu_has_member(kVfpuReadFixedMembers, Number, Size))
void vfpu_read_fixed(const AllegrexContext& context, float* out) {
  vfpu_read_words(context, out, vfpu_lane_words<Number, Size>.data(), Size);
}

template <u32 Number, u32 Size, u32 Which>
  requires(vfpu_has_member(kVfpuReadFixedPrefixedMembers, Number, Size, Which))
void vfpu_read_fixed_prefixed(const AllegrexContext& context, float* out) {
  // This call has its own constraint, so a prefixed member compiles only if its number and size
  // are also in the plain read list. The read must come first, because the prefix rearranges the
  // buffer in place.
  vfpu_read_fixed<Number, Size>(context, out);
  vfpu_apply_prefix_fixed<Which, Size>(context, out);
}

template <u32 Number, u32 Size>
  requires(vfpu_has_member(kVfpuWriteFixedMembers, Number, Size))
void vfpu_write_fixed(AllegrexContext& context, const float* in) {
  // Saturation, lane masks and the reset of all three prefixes happen in this call, so a pending
  // prefix is used up here.
  vfpu_write_words(context, in, vfpu_lane_words<Number, Size>.data(), Size);
}

template <u32 Number>
  requires(vfpu_has_member(kVfpuStoreQuadFixedMembers, Number, 4))
void vfpu_store_quad_fixed(AllegrexContext& context, const float* in) {
  // Storing lane by lane skips vfpu_write_words: no lane is saturated or masked, and pending
  // prefixes remain for a later operation.
  for (u32 i = 0; i < 4; ++i) vfpu_store_lane(context, vfpu_lane_words<Number, 4>[i], in[i]);
}

template <u32 Number>
  requires(vfpu_has_member(kVfpuMoveToFixedMembers, Number, 1))
void vfpu_move_to_fixed(AllegrexContext& context, u32 bits) {
  // The value travels as an integer, so a NaN pattern arrives bit for bit.
  vfpu_word(context, vfpu_lane_words<Number, 1>[0]) = bits;
}

template <u32 Number>
  requires(vfpu_has_member(kVfpuMoveFromFixedMembers, Number, 1))
u32 vfpu_move_from_fixed(const AllegrexContext& context) {
  return vfpu_word(context, vfpu_lane_words<Number, 1>[0]);
}

// Both prefix choices times four sizes give the eight combinations the constraint admits.
template void vfpu_apply_prefix_fixed<0, 1>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<0, 2>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<0, 3>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<0, 4>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<1, 1>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<1, 2>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<1, 3>(const AllegrexContext&, float*);
template void vfpu_apply_prefix_fixed<1, 4>(const AllegrexContext&, float*);

// Each list macro applies this one to its entries. An entry that the requires clause rejects fails
// to compile here.
#define KELPRUN_VFPU_READ(number, size) \
  template void vfpu_read_fixed<number, size>(const AllegrexContext&, float*);
KELPRUN_VFPU_READ_FIXED_MEMBERS(KELPRUN_VFPU_READ)
#undef KELPRUN_VFPU_READ

#define KELPRUN_VFPU_READ_PREFIXED(number, size, which) \
  template void vfpu_read_fixed_prefixed<number, size, which>(const AllegrexContext&, float*);
KELPRUN_VFPU_READ_FIXED_PREFIXED_MEMBERS(KELPRUN_VFPU_READ_PREFIXED)
#undef KELPRUN_VFPU_READ_PREFIXED

#define KELPRUN_VFPU_WRITE(number, size) \
  template void vfpu_write_fixed<number, size>(AllegrexContext&, const float*);
KELPRUN_VFPU_WRITE_FIXED_MEMBERS(KELPRUN_VFPU_WRITE)
#undef KELPRUN_VFPU_WRITE

#define KELPRUN_VFPU_STORE_QUAD(number) \
  template void vfpu_store_quad_fixed<number>(AllegrexContext&, const float*);
KELPRUN_VFPU_STORE_QUAD_FIXED_MEMBERS(KELPRUN_VFPU_STORE_QUAD)
#undef KELPRUN_VFPU_STORE_QUAD

#define KELPRUN_VFPU_MOVE_TO(number) template void vfpu_move_to_fixed<number>(AllegrexContext&, u32);
KELPRUN_VFPU_MOVE_TO_FIXED_MEMBERS(KELPRUN_VFPU_MOVE_TO)
#undef KELPRUN_VFPU_MOVE_TO

#define KELPRUN_VFPU_MOVE_FROM(number) \
  template u32 vfpu_move_from_fixed<number>(const AllegrexContext&);
KELPRUN_VFPU_MOVE_FROM_FIXED_MEMBERS(KELPRUN_VFPU_MOVE_FROM)
#undef KELPRUN_VFPU_MOVE_FROM

}  // namespace kelprun
