/*
 * Looks up one text value by key in a PSF file, such as PARAM.SFO. The header locates a table of
 * keys and a table of data, and 16-byte entries point into both. An empty result covers a bad
 * header, a missing key and an empty value alike.
 */
#include "talvok/disc/psf.h"

#include <cstring>

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u64 kHeaderSize = 20;
constexpr u64 kEntrySize = 16;
constexpr u16 kFormatInteger = 0x0404;

u16 load_u16(std::span<const u8> bytes, u64 at) {
  return static_cast<u16>(bytes[at] | bytes[at + 1] << 8);
}

u32 load_u32(std::span<const u8> bytes, u64 at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 |
         static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

// Text from `at` to its zero byte or the end of the bytes.
std::string_view text_at(std::span<const u8> bytes, u64 at) {
  const char* start = reinterpret_cast<const char*>(bytes.data()) + at;
  const u64 available = bytes.size() - at;
  const void* zero = std::memchr(start, 0, available);
  return std::string_view(start, zero ? static_cast<const char*>(zero) - start : available);
}

}  // namespace

std::string read_psf_string(std::span<const u8> bytes, std::string_view key) {
  const u64 size = bytes.size();
  if (size < kHeaderSize || std::memcmp(bytes.data() + 1, "PSF", 3) != 0) return {};
  // Offsets come from the file: every sum is taken in 64 bits so none can wrap.
  const u64 key_table = load_u32(bytes, 8);
  const u64 data_table = load_u32(bytes, 12);
  const u64 count = load_u32(bytes, 16);
  // The count comes from the file, so the loop also ends at the last entry that fits.
  for (u64 i = 0; i < count && kHeaderSize + kEntrySize * i + kEntrySize <= size; ++i) {
    const u64 entry = kHeaderSize + kEntrySize * i;
    const u64 key_at = key_table + load_u16(bytes, entry);
    // The range test must come first, since text_at subtracts the offset from the size.
    if (key_at >= size || text_at(bytes, key_at) != key) continue;
    if (load_u16(bytes, entry + 2) == kFormatInteger) continue;
    const u64 value_at = data_table + load_u32(bytes, entry + 12);
    const u64 length = load_u32(bytes, entry + 4);
    // An unusable entry is skipped, not fatal; a later entry with the same key can still answer.
    if (value_at + length > size) continue;
    const std::string_view value(reinterpret_cast<const char*>(bytes.data()) + value_at, length);
    // The stored length may include the ending zero: "1.01" stored with length 5 comes back as
    // four characters.
    return std::string(value.substr(0, value.find('\0')));
  }
  return {};
}

}  // namespace talvok
