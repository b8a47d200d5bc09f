#pragma once
#include <span>
#include <string>

#include "kelprun/error.h"
#include "kelprun/types.h"

// Little-endian field access and shared checks of the PSP executable reader. The callers
// have checked that the bytes read lie inside the span.
namespace kelprun::psp_detail {

inline u16 le16(std::span<const u8> bytes, u64 offset) {
  return static_cast<u16>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline u32 le32(std::span<const u8> bytes, u64 offset) {
  return static_cast<u32>(bytes[offset]) | (static_cast<u32>(bytes[offset + 1]) << 8) |
         (static_cast<u32>(bytes[offset + 2]) << 16) | (static_cast<u32>(bytes[offset + 3]) << 24);
}

// True when [offset, offset + length) lies in a buffer of `size` bytes; 64-bit so that an
// offset near 2^32 cannot wrap to a small end.
inline bool fits(u64 offset, u64 length, u64 size) { return offset <= size && length <= size - offset; }

// The NUL-terminated text at `offset` of a string table, or empty when the offset lies
// outside the table or no NUL follows within it.
inline std::string terminated_name(std::span<const u8> table, u32 offset) {
  if (offset >= table.size()) return {};
  for (u64 end = offset; end < table.size(); ++end) {
    if (table[end] == 0) return std::string(reinterpret_cast<const char*>(table.data() + offset), end - offset);
  }
  return {};
}

[[noreturn]] inline void throw_truncated(const std::string& path) {
  throw Error("Truncated ELF structure in " + path);
}

}  // namespace kelprun::psp_detail
