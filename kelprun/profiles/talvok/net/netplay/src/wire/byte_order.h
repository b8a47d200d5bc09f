/*
 * Writes and reads integers as little-endian bytes by shifting, so the result does not depend on
 * the machine's own byte order. The put functions append to a vector, and Reader walks a received
 * span with the same layout, checking the length before each read.
 */
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok::wire {

inline void put_u8(std::vector<kelprun::u8>& out, kelprun::u32 value) { out.push_back(static_cast<kelprun::u8>(value)); }
// Only the low 16 bits are kept: 0x0102 becomes 02 01.
inline void put_u16(std::vector<kelprun::u8>& out, kelprun::u32 value) {
  for (int b = 0; b < 2; ++b) out.push_back(static_cast<kelprun::u8>(value >> (8 * b)));
}
inline void put_u32(std::vector<kelprun::u8>& out, kelprun::u32 value) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<kelprun::u8>(value >> (8 * b)));
}
inline void put_u64(std::vector<kelprun::u8>& out, kelprun::u64 value) {
  for (int b = 0; b < 8; ++b) out.push_back(static_cast<kelprun::u8>(value >> (8 * b)));
}
// Overwrites two bytes already written by put_u16; at + 1 must lie inside the vector.
inline void patch_u16(std::vector<kelprun::u8>& out, std::size_t at, kelprun::u32 value) {
  out[at] = static_cast<kelprun::u8>(value);
  out[at + 1] = static_cast<kelprun::u8>(value >> 8);
}

// Reads little-endian fields in order; a field that is cut off answers nothing.
class Reader {
 public:
  explicit Reader(std::span<const kelprun::u8> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}
  std::optional<kelprun::u64> take(std::size_t width) {
    // The position is compared first because the unsigned subtraction would wrap if it lay past
    // the end. A failed read leaves the position unchanged. Width may be at most 8.
    if (at_ > bytes_.size() || bytes_.size() - at_ < width) return std::nullopt;
    kelprun::u64 value = 0;
    for (std::size_t b = 0; b < width; ++b) value |= static_cast<kelprun::u64>(bytes_[at_ + b]) << (8 * b);
    at_ += width;
    return value;
  }
  std::optional<kelprun::u32> u32() {
    const auto v = take(4);
    return v ? std::optional<kelprun::u32>(static_cast<kelprun::u32>(*v)) : std::nullopt;
  }
  std::optional<kelprun::i32> i32() {
    const auto v = take(4);
    // Restores negative ticks: -1 travels as FF FF FF FF.
    return v ? std::optional<kelprun::i32>(static_cast<kelprun::i32>(static_cast<kelprun::u32>(*v))) : std::nullopt;
  }
  bool bytes(std::span<kelprun::u8> out) {
    if (at_ > bytes_.size() || bytes_.size() - at_ < out.size()) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), out.size(), out.begin());
    at_ += out.size();
    return true;
  }

 private:
  std::span<const kelprun::u8> bytes_;
  std::size_t at_;
};

}  // namespace talvok::wire
