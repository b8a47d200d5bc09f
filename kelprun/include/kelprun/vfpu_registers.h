#pragma once
#include <array>
#include <bit>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {

// Vector control words (context word kVfpuControl0 + k).
inline constexpr u32 kVfpuSourcePrefix = 0;
inline constexpr u32 kVfpuTargetPrefix = 1;
inline constexpr u32 kVfpuDestinationPrefix = 2;
inline constexpr u32 kVfpuCondition = 3;
inline constexpr u32 kVfpuControlCount = 16;
inline constexpr u32 kVfpuNeutralPrefix = 0xE4;

// A 7-bit register number: bits 0-1 column c, bits 2-4 matrix m, bit 5 orientation, bit 6 offset.
// Register word 16m + 4c + p lies in column c and row p of matrix m.

// Register word of the single `number`: 16m + 4c + r, r = bits 5-6.
constexpr u32 vfpu_single_index(u32 number) {
  return ((number >> 2) & 7) * 16 + (number & 3) * 4 + ((number >> 5) & 3);
}

// Start position of a vector or matrix of `size` lanes: bit 6 for triples, twice bit 6 otherwise.
constexpr u32 vfpu_start_offset(u32 number, u32 size) {
  const u32 high = (number >> 6) & 1;
  return size == 3 ? high : 2 * high;
}

// Register word of lane `lane` of the vector `number` of `size` lanes (size 1: the single).
constexpr u32 vfpu_lane_index(u32 number, u32 size, u32 lane) {
  if (size == 1) return vfpu_single_index(number);
  const u32 matrix = (number >> 2) & 7;
  const u32 line = number & 3;
  const u32 position = (vfpu_start_offset(number, size) + lane) & 3;
  const bool row = ((number >> 5) & 1) != 0;
  return matrix * 16 + (row ? 4 * position + line : 4 * line + position);
}

// Register word of element (vector j, lane i) of the matrix `number` of `order`; row-numbered
// matrices are the transposed view. Order 1 is the single of the same number.
constexpr u32 vfpu_matrix_index(u32 number, u32 order, u32 vector, u32 lane) {
  if (order == 1) return vfpu_single_index(number);
  const u32 matrix = (number >> 2) & 7;
  const u32 q = ((number & 3) + vector) & 3;
  const u32 p = (vfpu_start_offset(number, order) + lane) & 3;
  const bool transposed = ((number >> 5) & 1) != 0;
  return matrix * 16 + (transposed ? 4 * p + q : 4 * q + p);
}

// Register word w (0-127) and control word k (0-15) as their context words.
inline u32& vfpu_word(AllegrexContext& context, u32 word) {
  return context.words[AllegrexContext::kVfpr0 + (word & 127)];
}
inline u32 vfpu_word(const AllegrexContext& context, u32 word) {
  return context.words[AllegrexContext::kVfpr0 + (word & 127)];
}
inline u32& vfpu_control(AllegrexContext& context, u32 control) {
  return context.words[AllegrexContext::kVfpuControl0 + (control & 15)];
}
inline u32 vfpu_control(const AllegrexContext& context, u32 control) {
  return context.words[AllegrexContext::kVfpuControl0 + (control & 15)];
}

inline float vfpu_load_lane(const AllegrexContext& context, u32 word) {
  return std::bit_cast<float>(vfpu_word(context, word));
}
inline void vfpu_store_lane(AllegrexContext& context, u32 word, float value) {
  vfpu_word(context, word) = std::bit_cast<u32>(value);
}

// Register words of the lanes of a vector, decoded at compile time.
template <u32 Number, u32 Size>
inline constexpr std::array<u32, Size> vfpu_lane_words = [] {
  std::array<u32, Size> words{};
  for (u32 i = 0; i < Size; ++i) words[i] = vfpu_lane_index(Number, Size, i);
  return words;
}();

inline void vfpu_read_words(const AllegrexContext& context, float* out, const u32* words,
                            u32 lanes) {
  for (u32 i = 0; i < lanes; ++i) out[i] = vfpu_load_lane(context, words[i]);
}

// Raw copies between registers and operand buffers; bit patterns move unchanged. Sizes and
// orders above 4 are treated as 4 so a buffer is never overrun.
void vfpu_read_vector(const AllegrexContext& context, float* out, u32 number, u32 size);
void vfpu_read_matrix(const AllegrexContext& context, float* out, u32 number, u32 order);
void vfpu_write_matrix(AllegrexContext& context, const float* in, u32 number, u32 order);

// Numbers 0-127: the single's pattern; 128-143: control word number - 128; others 0.
u32 vfpu_read_bits(const AllegrexContext& context, u32 number);

}  // namespace kelprun
