/*
 * Builds a file in memory as one growing byte vector. A field whose value is known only later is
 * first written as a placeholder at the offset size() gives, then patched.
 */
#pragma once
#include <cstddef>
#include <vector>

#include "kelprun/types.h"

namespace talvok::asset_writer {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// Appends little-endian values to a file being written; `patch` fills a field written before.
class ByteWriter {
 public:
  void u8_(u32 value) { bytes_.push_back(static_cast<u8>(value)); }
  void u16_(u32 value) { put(value, 2); }
  void u32_(u32 value) { put(value, 4); }
  void bytes(const std::vector<u8>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void zeros(std::size_t count) { bytes_.resize(bytes_.size() + count, 0); }
  // The outer % turns a full step into 0: size 13 to 4 adds 3, size 16 adds none. `to` must not be
  // 0.
  void align(std::size_t to) { zeros((to - bytes_.size() % to) % to); }
  void patch32(std::size_t at, u32 value) { patch(at, value, 4); }
  void patch16(std::size_t at, u32 value) { patch(at, value, 2); }
  void patch8(std::size_t at, u32 value) { patch(at, value, 1); }
  std::size_t size() const { return bytes_.size(); }
  std::vector<u8> take() { return std::move(bytes_); }

 private:
  // The bytes from at to at + count - 1 must already be written, as patching never grows the
  // vector.
  void patch(std::size_t at, u32 value, u32 count) {
    for (u32 i = 0; i < count; ++i) bytes_[at + i] = static_cast<u8>(value >> (8 * i));
  }
  void put(u32 value, u32 count) {
    for (u32 i = 0; i < count; ++i) bytes_.push_back(static_cast<u8>(value >> (8 * i)));
  }
  std::vector<u8> bytes_;
};

}  // namespace talvok::asset_writer
