#include "kelprun/vfpu_ops.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun {
namespace {

constexpr u32 kSignBit = 0x80000000;
constexpr u32 kSwizzleBits = 0xFF;
constexpr u32 kOddSwizzleBits = 0xAA;    // bits 1, 3, 5, 7
constexpr u32 kConstantFlags = 0xF000;
constexpr u32 kNegateFlags = 0xF0000;
constexpr u32 kAllConstantOne = 0xF055;  // every lane constant entry 1 (or 5 with abs)

bool valid_size(u32 size) { return size >= 1 && size <= 4; }

bool is_nan_bits(u32 bits) { return (bits & ~kSignBit) > 0x7F800000; }

float with_sign_flipped(float value) {
  return std::bit_cast<float>(std::bit_cast<u32>(value) ^ kSignBit);
}

// A lane whose swizzle in `prefix` names an operand lane at or beyond the size, without a
// constant, reads nothing of the operand.
bool reads_past_size(u32 prefix, u32 lane, u32 size) {
  const u32 swizzle = (prefix >> (2 * lane)) & 3;
  const bool constant = ((prefix >> (12 + lane)) & 1) != 0;
  return swizzle >= size && !constant;
}

// The destination rule of the matrix operations for their last vector: a masked lane keeps the
// old element, an unmasked lane is saturated by its mode.
void finish_last_vector(const AllegrexContext& context, float* last, const float* old, u32 order) {
  const u32 prefix = vfpu_control(context, kVfpuDestinationPrefix);
  for (u32 i = 0; i < order; ++i) {
    const bool masked = ((prefix >> (8 + i)) & 1) != 0;
    last[i] = masked ? old[i] : vfpu_saturate(last[i], prefix >> (2 * i));
  }
}

// Only the last lane of a cross product keeps lane 0's destination mode and mask.
u32 last_lane_destination(u32 prefix, u32 size) {
  const u32 last = size - 1;
  return ((prefix & 3) << (2 * last)) | (((prefix >> 8) & 1) << (8 + last));
}

}  // namespace

void vfpu_cross_product(AllegrexContext& context, u32 d, u32 s, u32 t, u32 size) {
  if (!valid_size(size)) return;
  float a[4] = {};
  float b[4] = {};
  vfpu_read_vector(context, a, s, size);
  vfpu_read_vector(context, b, t, size);
  float r[4] = {};
  u32& target = vfpu_control(context, kVfpuTargetPrefix);
  u32& destination = vfpu_control(context, kVfpuDestinationPrefix);
  if (size == 1) {
    destination = 0;
    vfpu_write_vector(context, r, d, size);
    return;
  }
  // The last lane is a dot product through rewritten target swizzles and negations; the
  // absolute-value and constant flags of the target prefix stay.
  const u32 kept_flags = target & ~(kSwizzleBits | kNegateFlags);
  if (size == 3) {
    r[0] = a[1] * b[2] - b[1] * a[2];
    r[1] = b[0] * a[2] - a[0] * b[2];
    target = kept_flags | 0xB1 | 0x20000;
  } else if (size == 4) {
    r[0] = ((a[0] * b[3] + a[1] * b[2]) - a[2] * b[1]) + a[3] * b[0];
    r[1] = ((a[1] * b[3] - a[0] * b[2]) + a[2] * b[0]) + a[3] * b[1];
    r[2] = ((a[0] * b[1] - a[1] * b[0]) + a[2] * b[3]) + a[3] * b[2];
    target = kept_flags | 0xE4 | 0x70000;
  } else {
    target = kept_flags;
  }
  vfpu_apply_prefix(context, b, 4, kVfpuApplyTarget);
  vfpu_apply_prefix(context, a, 4, kVfpuApplySource);
  r[size - 1] = size == 2 ? a[2] * b[2] : vfpu_dot4(a, b);
  destination = last_lane_destination(destination, size);
  vfpu_write_vector(context, r, d, size);
}

void vfpu_sum_lanes(AllegrexContext& context, u32 d, u32 s, u32 size, bool average) {
  if (!valid_size(size)) return;
  float a[4] = {};
  vfpu_read_vector(context, a, s, size);
  vfpu_apply_prefix(context, a, 4, kVfpuApplySource);
  // Weights: constant 1 (or 1/3 with the absolute-value flag), or 0, 1/2, 1/3, 1/4 to average.
  static constexpr u32 kAverageWeights[4] = {0xF000, 0xF0FF, 0xFF55, 0xFFAA};
  const u32 target = vfpu_control(context, kVfpuTargetPrefix);
  const u32 weights_prefix = average ? (target & ~0xFFFu) | kAverageWeights[size - 1]
                                     : (target & ~kOddSwizzleBits) | kAllConstantOne;
  float w[4] = {};
  vfpu_apply_prefix_word(weights_prefix, w, 4);
  // The added +0.0 turns a -0.0 first product into +0.0.
  const float r[4] = {(((a[0] * w[0] + 0.0f) + a[1] * w[1]) + a[2] * w[2]) + a[3] * w[3]};
  vfpu_write_vector(context, r, d, 1);
}

void vfpu_matrix_fill(AllegrexContext& context, u32 d, u32 order, u32 kind) {
  if (!valid_size(order)) return;
  if (kind != kVfpuFillIdentity && kind != kVfpuFillZero && kind != kVfpuFillOnes) return;
  float old[16] = {};
  vfpu_read_matrix(context, old, d, order);
  float m[16] = {};
  for (u32 j = 0; j < order; ++j) {
    for (u32 i = 0; i < order; ++i) {
      const bool one = kind == kVfpuFillOnes || (kind == kVfpuFillIdentity && i == j);
      m[4 * j + i] = one ? 1.0f : 0.0f;
    }
  }
  // The last vector is rebuilt from prefix constants 0 and 1 under the source prefix's
  // absolute-value and negate flags.
  u32 swizzles = 0;
  for (u32 k = 0; k < 4; ++k) {
    if (kind == kVfpuFillOnes || (kind == kVfpuFillIdentity && k == order - 1)) swizzles |= 1u << (2 * k);
  }
  const u32 source = vfpu_control(context, kVfpuSourcePrefix);
  float* last = m + 4 * (order - 1);
  vfpu_apply_prefix_word((source & ~(kSwizzleBits | kConstantFlags)) | kConstantFlags | swizzles,
                         last, 4);
  // Masked lanes keep their element; the fill is not saturated.
  const u32 destination = vfpu_control(context, kVfpuDestinationPrefix);
  for (u32 i = 0; i < order; ++i) {
    if (((destination >> (8 + i)) & 1) != 0) last[i] = old[4 * (order - 1) + i];
  }
  vfpu_write_matrix(context, m, d, order);
  vfpu_reset_prefixes(context);
}

void vfpu_matrix_move(AllegrexContext& context, u32 d, u32 s, u32 order) {
  if (!valid_size(order)) return;
  float m[16] = {};
  float old[16] = {};
  vfpu_read_matrix(context, m, s, order);
  vfpu_read_matrix(context, old, d, order);
  const u32 last = 4 * (order - 1);
  vfpu_apply_prefix(context, m + last, 4, kVfpuApplySource);
  finish_last_vector(context, m + last, old + last, order);
  vfpu_write_matrix(context, m, d, order);
  vfpu_reset_prefixes(context);
}

void vfpu_matrix_scale(AllegrexContext& context, u32 d, u32 s, u32 t, u32 order) {
  if (!valid_size(order)) return;
  float src[16] = {};
  float old[16] = {};
  vfpu_read_matrix(context, src, s, order);
  vfpu_read_matrix(context, old, d, order);
  const float x = vfpu_load_lane(context, vfpu_single_index(t));
  float m[16] = {};
  const u32 last = 4 * (order - 1);
  for (u32 e = 0; e < last; ++e) m[e] = x * src[e];
  vfpu_apply_prefix(context, src + last, 4, kVfpuApplySource);
  // The scale goes through the target prefix with every lane taking lane k (T's row).
  const u32 k = (t >> 5) & 3;
  float scale[4] = {};
  scale[0] = x;
  scale[k] = x;
  const u32 target = vfpu_control(context, kVfpuTargetPrefix);
  vfpu_apply_prefix_word((target & ~kSwizzleBits) | (k * 0x55), scale, 4);
  for (u32 i = 0; i < order; ++i) m[last + i] = src[last + i] * scale[i];
  finish_last_vector(context, m + last, old + last, order);
  vfpu_write_matrix(context, m, d, order);
  vfpu_reset_prefixes(context);
}

void vfpu_one_minus(AllegrexContext& context, u32 d, u32 s, u32 size) {
  if (!valid_size(size)) return;
  const u32 source = vfpu_control(context, kVfpuSourcePrefix);
  const u32 target = vfpu_control(context, kVfpuTargetPrefix);
  float a[4] = {};
  vfpu_read_vector(context, a, s, size);
  vfpu_apply_prefix_word(source | kNegateFlags, a, size);
  float one[4] = {};
  vfpu_apply_prefix_word((target & ~kOddSwizzleBits) | kAllConstantOne, one, size);
  float r[4] = {};
  for (u32 i = 0; i < size; ++i) {
    const u32 bits = std::bit_cast<u32>(a[i]);
    r[i] = is_nan_bits(bits) ? std::bit_cast<float>(bits & ~kSignBit) : a[i] + one[i];
    if (reads_past_size(source, i, size) || reads_past_size(target, i, size)) r[i] = 0.0f;
  }
  vfpu_write_vector(context, r, d, size);
}

void vfpu_rotate(AllegrexContext& context, u32 d, u32 s, u32 size, u32 immediate) {
  const float half_pi = std::bit_cast<float>(0x3FC90FDBu);
  float angle[4] = {};
  vfpu_read_vector_prefixed(context, angle, s, 1, kVfpuApplySource);
  const float raw = vfpu_load_lane(context, vfpu_single_index(s));
  float sine = std::sin(angle[0] * half_pi);
  float cosine = std::cos(raw * half_pi);  // of the value without prefix
  if ((immediate & 0x10) != 0) sine = with_sign_flipped(sine);
  const u32 sine_lane = (immediate >> 2) & 3;
  const u32 cosine_lane = immediate & 3;
  const u32 lanes = std::min<u32>(size, 4);
  float r[4] = {};
  if (sine_lane == cosine_lane) {
    for (u32 i = 0; i < lanes; ++i) r[i] = sine;
  } else if (sine_lane < size) {
    r[sine_lane] = sine;
  }
  // When D overlaps S, the cosine is taken of what the overlapping lane now holds.
  if (((s >> 2) & 7) == ((d >> 2) & 7)) {
    const u32 s_word = vfpu_single_index(s);
    for (u32 i = 0; i < lanes; ++i) {
      if (vfpu_lane_index(d, size, i) == s_word) {
        cosine = std::cos(r[i] * half_pi);
        break;
      }
    }
  }
  if (cosine_lane < size) r[cosine_lane] = cosine;
  u32& destination = vfpu_control(context, kVfpuDestinationPrefix);
  destination &= ~((3u << (2 * cosine_lane)) | (1u << (8 + cosine_lane)));
  vfpu_write_vector(context, r, d, size);
}

void vfpu_sign(AllegrexContext& context, u32 d, u32 s, u32 size) {
  if (!valid_size(size)) return;
  const u32 source = vfpu_control(context, kVfpuSourcePrefix);
  const u32 target = vfpu_control(context, kVfpuTargetPrefix);
  float a[4] = {};
  vfpu_read_vector_prefixed(context, a, s, size, kVfpuApplySource);
  float offset[4] = {};
  vfpu_apply_prefix_word((target & ~kSwizzleBits) | kConstantFlags, offset, size);
  float r[4] = {};
  for (u32 i = 0; i < size; ++i) {
    const u32 bits = std::bit_cast<u32>(a[i] - offset[i]);
    if ((bits & 0x7F800000) == 0) {
      r[i] = 0.0f;  // zero or denormal
    } else {
      r[i] = (bits & kSignBit) != 0 ? -1.0f : 1.0f;
    }
    if (reads_past_size(source, i, size)) r[i] = 0.0f;
  }
  vfpu_write_vector(context, r, d, size);
}

float vfpu_arcsine(float value) { return std::asin(value); }

}  // namespace kelprun
