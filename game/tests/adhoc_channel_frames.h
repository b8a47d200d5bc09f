// The ad hoc tests' reading of the links' channel framing: a byte of channel and the length's
// top bits, the length's low byte, the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace adhoc_frames {

// The channel frames in the bytes, whole ones only: channel and payload.
inline std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> channel_frames(
    const std::vector<std::uint8_t>& bytes) {
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> out;
  for (std::size_t at = 0; at + 2 <= bytes.size();) {
    const std::size_t length = ((bytes[at] & 0xFu) << 8) | bytes[at + 1];
    if (at + 2 + length > bytes.size()) break;
    out.emplace_back(static_cast<std::uint8_t>(bytes[at] >> 4),
                     std::vector<std::uint8_t>(bytes.begin() + at + 2, bytes.begin() + at + 2 + length));
    at += 2 + length;
  }
  return out;
}

}  // namespace adhoc_frames
