/*
 * Decodes little-endian header and index fields and finds text inside the bytes. The integer loads
 * do no bounds check of their own, so callers must have proved the range first, as read_header and
 * read_entry do.
 */
#include "psf_index.h"

#include <algorithm>
#include <cstring>

namespace talvok::psf {

u16 load_u16(std::span<const u8> bytes, u64 at) {
  return static_cast<u16>(bytes[at] | bytes[at + 1] << 8);
}

u32 load_u32(std::span<const u8> bytes, u64 at) {
  // Each byte is widened to u32 before shifting, so a top byte of 0x80 or more never shifts into a
  // signed int's sign bit.
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 |
         static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

std::optional<Header> read_header(std::span<const u8> bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data() + 1, "PSF", 3) != 0) return std::nullopt;
  return Header{load_u32(bytes, 8), load_u32(bytes, 12), load_u32(bytes, 16)};
}

std::optional<IndexEntry> read_entry(std::span<const u8> bytes, const Header& header, u64 i) {
  const u64 at = kHeaderSize + kEntrySize * i;
  // Stops at the count or at the bytes' end, whichever comes first: 52 bytes hold entries 0 and 1
  // (20 + 2 × 16), and entry 2 gives nothing.
  if (i >= header.count || at + kEntrySize > bytes.size()) return std::nullopt;
  IndexEntry entry;
  entry.key_at = header.key_table + load_u16(bytes, at);
  entry.format = load_u16(bytes, at + 2);
  entry.used_length = load_u32(bytes, at + 4);
  entry.max_length = load_u32(bytes, at + 8);
  entry.data_at = header.data_table + load_u32(bytes, at + 12);
  return entry;
}

std::string_view text_at(std::span<const u8> bytes, u64 at, u64 limit) {
  const char* start = reinterpret_cast<const char*>(bytes.data()) + at;
  const u64 available = std::min<u64>(bytes.size() - at, limit);
  const void* zero = std::memchr(start, 0, available);
  // Without a NUL in reach, the text is the whole available stretch.
  return std::string_view(start, zero ? static_cast<const char*>(zero) - start : available);
}

}  // namespace talvok::psf
