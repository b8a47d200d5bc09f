#pragma once
#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

// Whole vector instructions that take register numbers at run time. S is the first operand (source
// prefix), T the second (target prefix), D the result (destination prefix). Every operation ends
// by consuming the prefixes; a size or order outside 1-4 changes nothing (the rotation excepted).

namespace kelprun {

// Kinds of vfpu_matrix_fill.
inline constexpr u32 kVfpuFillIdentity = 3;
inline constexpr u32 kVfpuFillZero = 6;
inline constexpr u32 kVfpuFillOnes = 7;

// Four-lane dot product in the unit's evaluation order.
inline float vfpu_dot4(const float* s, const float* t) {
  return ((s[0] * t[0] + s[1] * t[1]) + s[2] * t[2]) + s[3] * t[3];
}

// Cross product (size 3), quaternion product (size 4) and their pair and single forms.
void vfpu_cross_product(AllegrexContext& context, u32 d, u32 s, u32 t, u32 size);
// Sum (or average) of the lanes of S into the single D.
void vfpu_sum_lanes(AllegrexContext& context, u32 d, u32 s, u32 size, bool average);
void vfpu_matrix_fill(AllegrexContext& context, u32 d, u32 order, u32 kind);
void vfpu_matrix_move(AllegrexContext& context, u32 d, u32 s, u32 order);
// Matrix S times the single T.
void vfpu_matrix_scale(AllegrexContext& context, u32 d, u32 s, u32 t, u32 order);
void vfpu_one_minus(AllegrexContext& context, u32 d, u32 s, u32 size);
// Sine and cosine of the single S (quarter turns) placed by the immediate.
void vfpu_rotate(AllegrexContext& context, u32 d, u32 s, u32 size, u32 immediate);
void vfpu_sign(AllegrexContext& context, u32 d, u32 s, u32 size);
// asinf in radians; the caller scales it to quarter turns.
float vfpu_arcsine(float value);

}  // namespace kelprun
