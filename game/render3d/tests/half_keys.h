#pragma once
// A float as a motion's 16-bit keys hold it (its top half), widened back.
#include <bit>

#include "kelprun/types.h"
#include "talvok/asset_writer/motion_writer.h"

namespace motion_test {

inline double widen(float value) {
  return std::bit_cast<float>(kelprun::u32{talvok::asset_writer::float_half(value)} << 16);
}

}  // namespace motion_test
