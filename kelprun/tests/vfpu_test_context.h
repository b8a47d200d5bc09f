#pragma once
// Helpers shared by the VFPU operation tests: a marked context and lane access by register.
#include <array>
#include <bit>
#include <limits>

#include "kelprun/allegrex_context.h"
#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun::vfpu_test {

using Quad = std::array<float, 4>;

inline const float kNaN = std::numeric_limits<float>::quiet_NaN();

inline u32 bits(float f) { return std::bit_cast<u32>(f); }

// A context after a reset, with every register word set to a marker pattern.
inline AllegrexContext fresh_context() {
  AllegrexContext context{};
  for (u32 w = 0; w < 128; ++w) vfpu_word(context, w) = 0x7F800100 + w;  // signalling-NaN markers
  vfpu_reset_prefixes(context);
  return context;
}

inline void put(AllegrexContext& context, u32 number, u32 size, Quad values) {
  for (u32 i = 0; i < size; ++i) vfpu_store_lane(context, vfpu_lane_index(number, size, i), values[i]);
}

// Bit patterns of the lanes of a vector; lanes beyond the size stay 0.
inline std::array<u32, 4> lanes(const AllegrexContext& context, u32 number, u32 size) {
  std::array<u32, 4> out{};
  for (u32 i = 0; i < size; ++i) out[i] = vfpu_word(context, vfpu_lane_index(number, size, i));
  return out;
}

inline std::array<u32, 4> bits_of(Quad values) {
  return {bits(values[0]), bits(values[1]), bits(values[2]), bits(values[3])};
}

inline bool prefixes_neutral(const AllegrexContext& context) {
  return vfpu_control(context, kVfpuSourcePrefix) == 0xE4 &&
         vfpu_control(context, kVfpuTargetPrefix) == 0xE4 &&
         vfpu_control(context, kVfpuDestinationPrefix) == 0;
}

}  // namespace kelprun::vfpu_test
