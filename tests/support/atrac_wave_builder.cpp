/*
 * Makes zero-filled frames that differ only in their index, copied in host byte order.
 */
#include "support/atrac_wave_builder.h"

#include <algorithm>
#include <cstring>

namespace test_support {

std::vector<std::vector<kelprun::u8>> indexed_frames(kelprun::u32 count, kelprun::u32 bytes) {
  std::vector<std::vector<kelprun::u8>> frames;
  for (kelprun::u32 i = 0; i < count; ++i) {
    std::vector<kelprun::u8> frame(bytes, 0);
    // The cap keeps the copy inside frames shorter than four bytes.
    std::memcpy(frame.data(), &i, std::min<kelprun::u32>(4, bytes));
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace test_support
