/*
 * Applies the VFPU's operand prefixes to values already read and its destination prefix to results
 * on their way to the registers. An operation reads its operands, transforms them with the source
 * or target prefix, computes, and then writes once; that write also puts the prefixes back to
 * neutral, so they must be consulted before it.
 */
#include "kelprun/vfpu_prefixes.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "kelprun/vfpu_registers.h"

namespace kelprun {
namespace {

constexpr u32 kSignBit = 0x80000000;

}  // namespace

void vfpu_apply_prefix_word(u32 prefix, float* buffer, u32 size) {
  if (size == 0 || prefix == kVfpuNeutralPrefix) return;
  const u32 lanes = std::min<u32>(size, 4);
  // Every lane is computed from this copy, so a rewritten lane never feeds another.
  u32 copy[4] = {};
  for (u32 i = 0; i < lanes; ++i) copy[i] = std::bit_cast<u32>(buffer[i]);
  for (u32 i = 0; i < lanes; ++i) {
    const u32 swizzle = (prefix >> (2 * i)) & 3;
    const bool absolute = ((prefix >> (8 + i)) & 1) != 0;
    const bool constant = ((prefix >> (12 + i)) & 1) != 0;
    const bool negate = ((prefix >> (16 + i)) & 1) != 0;
    u32 bits;
    if (constant) {
      bits = kVfpuPrefixConstants[(absolute ? 4 : 0) + swizzle];
    } else {
      // Prefix 0x1B picks lanes 3, 2, 1, 0 and so reverses a quad; at size 2 its lanes ask for 3
      // and 2, both past the operand, and become 0.
      bits = swizzle < size ? copy[swizzle] : 0;
      if (absolute) bits &= ~kSignBit;
    }
    // Negation follows the absolute value, so both flags together give -|x|.
    if (negate) bits ^= kSignBit;
    buffer[i] = std::bit_cast<float>(bits);
  }
}

void vfpu_apply_prefix(const AllegrexContext& context, float* buffer, u32 size, u32 which) {
  // The destination prefix has another bit layout, so it is refused and the buffer stays as it
  // was.
  if (which > kVfpuApplyTarget) return;
  vfpu_apply_prefix_word(vfpu_control(context, which), buffer, size);
}

void vfpu_read_vector_prefixed(const AllegrexContext& context, float* out, u32 number, u32 size,
                               u32 which) {
  vfpu_read_vector(context, out, number, size);
  vfpu_apply_prefix(context, out, size, which);
}

float vfpu_saturate(float value, u32 mode) {
  switch (mode & 3) {
    // fmaxf returns the number when the other argument is NaN, so NaN becomes 0 here and -1 in
    // mode 3.
    case 1: return std::fminf(1.0f, std::fmaxf(0.0f, value));
    case 3: return std::fminf(1.0f, std::fmaxf(-1.0f, value));
    default: return value;
  }
}

void vfpu_write_words(AllegrexContext& context, const float* buffer, const u32* words, u32 lanes) {
  const u32 prefix = vfpu_control(context, kVfpuDestinationPrefix);
  lanes = std::min<u32>(lanes, 4);
  float saturated[4];
  for (u32 i = 0; i < lanes; ++i) saturated[i] = vfpu_saturate(buffer[i], prefix >> (2 * i));
  for (u32 i = 0; i < lanes; ++i) {
    // A masked lane is skipped, which leaves its register with the old value.
    if (((prefix >> (8 + i)) & 1) == 0) vfpu_store_lane(context, words[i], saturated[i]);
  }
  vfpu_reset_prefixes(context);
}

void vfpu_write_vector(AllegrexContext& context, const float* buffer, u32 number, u32 size) {
  const u32 lanes = std::min<u32>(size, 4);
  u32 words[4];
  for (u32 i = 0; i < lanes; ++i) words[i] = vfpu_lane_index(number, size, i);
  vfpu_write_words(context, buffer, words, lanes);
}

void vfpu_reset_prefixes(AllegrexContext& context) {
  vfpu_control(context, kVfpuSourcePrefix) = kVfpuNeutralPrefix;
  vfpu_control(context, kVfpuTargetPrefix) = kVfpuNeutralPrefix;
  vfpu_control(context, kVfpuDestinationPrefix) = 0;
}

}  // namespace kelprun
