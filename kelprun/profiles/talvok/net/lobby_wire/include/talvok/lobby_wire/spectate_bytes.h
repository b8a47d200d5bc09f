#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "kelprun/types.h"

// Little-endian fields appended to and read from byte strings; readers check the bounds first.
namespace talvok::spectate_bytes {

inline void put(std::string& out, kelprun::u64 value, std::size_t width) {
  for (std::size_t b = 0; b < width; ++b) out.push_back(static_cast<char>(value >> (8 * b)));
}

// The caller has checked that width bytes exist at `at`.
inline kelprun::u64 get(std::string_view bytes, std::size_t at, std::size_t width) {
  kelprun::u64 value = 0;
  for (std::size_t b = 0; b < width; ++b) value |= kelprun::u64{static_cast<kelprun::u8>(bytes[at + b])} << (8 * b);
  return value;
}

}  // namespace talvok::spectate_bytes
