/*
 * Moves vectors and matrices between the context's VFPU registers and plain float buffers, leaving
 * prefixes unapplied and untouched. Sizes above 4 are clamped, so a buffer of 4 or 16 floats is
 * enough.
 */
#include "kelprun/vfpu_registers.h"

#include <algorithm>

namespace kelprun {

void vfpu_read_vector(const AllegrexContext& context, float* out, u32 number, u32 size) {
  const u32 lanes = std::min<u32>(size, 4);
  for (u32 i = 0; i < lanes; ++i) out[i] = vfpu_load_lane(context, vfpu_lane_index(number, size, i));
}

void vfpu_read_matrix(const AllegrexContext& context, float* out, u32 number, u32 order) {
  const u32 n = std::min<u32>(order, 4);
  for (u32 j = 0; j < n; ++j) {
    for (u32 i = 0; i < n; ++i) {
      // The stride is 4 for every order: a 2x2 matrix fills elements 0, 1, 4 and 5.
      out[4 * j + i] = vfpu_load_lane(context, vfpu_matrix_index(number, order, j, i));
    }
  }
}

void vfpu_write_matrix(AllegrexContext& context, const float* in, u32 number, u32 order) {
  const u32 n = std::min<u32>(order, 4);
  for (u32 j = 0; j < n; ++j) {
    for (u32 i = 0; i < n; ++i) {
      vfpu_store_lane(context, vfpu_matrix_index(number, order, j, i), in[4 * j + i]);
    }
  }
}

u32 vfpu_read_bits(const AllegrexContext& context, u32 number) {
  if (number < 128) return vfpu_word(context, vfpu_single_index(number));
  // Numbers from 128 up select control registers, 128 being control 0; beyond those the result is
  // 0.
  if (number < 128 + kVfpuControlCount) return vfpu_control(context, number - 128);
  return 0;
}

}  // namespace kelprun
