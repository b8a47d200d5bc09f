#pragma once
#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun {

// Selectors of vfpu_apply_prefix.
inline constexpr u32 kVfpuApplySource = 0;
inline constexpr u32 kVfpuApplyTarget = 1;

// Bit patterns of the prefix constants, entry (absolute-value flag) * 4 + swizzle:
// 0, 1, 2, 1/2, 3, 1/3, 1/4, 1/6.
inline constexpr u32 kVfpuPrefixConstants[8] = {0x00000000, 0x3F800000, 0x40000000, 0x3F000000,
                                                0x40400000, 0x3EAAAAAB, 0x3E800000, 0x3E2AAAAB};

// Applies a source or target prefix word to the first `size` lanes (at most 4) of buffer, in
// place. The neutral word and size 0 leave the buffer as it is.
void vfpu_apply_prefix_word(u32 prefix, float* buffer, u32 size);

// Applies the source (which 0) or target (which 1) prefix word of the context; the word itself is
// left as it is. Other selectors do nothing.
void vfpu_apply_prefix(const AllegrexContext& context, float* buffer, u32 size, u32 which);

void vfpu_read_vector_prefixed(const AllegrexContext& context, float* out, u32 number, u32 size,
                               u32 which);

// Destination saturation of one lane: mode 1 clamps to [0, 1], mode 3 to [-1, 1] (a NaN becomes
// the lower bound), modes 0 and 2 leave the value.
float vfpu_saturate(float value, u32 mode);

// Saturates every lane by the destination prefix, stores the lanes whose write-mask flag is
// clear, then resets the prefixes.
void vfpu_write_vector(AllegrexContext& context, const float* buffer, u32 number, u32 size);

// The same write to register words already decoded: lane i goes to words[i], i below lanes (<= 4).
void vfpu_write_words(AllegrexContext& context, const float* buffer, const u32* words, u32 lanes);

// Source and target prefix := 0xE4, destination prefix := 0.
void vfpu_reset_prefixes(AllegrexContext& context);

}  // namespace kelprun
