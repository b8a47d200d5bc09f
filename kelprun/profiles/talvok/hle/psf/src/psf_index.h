#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "kelprun/types.h"

// The index walk both PSF readers share. Every position is a 64-bit sum of 32-bit fields
// read from the file, so none can wrap back into the bytes.
namespace talvok::psf {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline constexpr u64 kHeaderSize = 20;
inline constexpr u64 kEntrySize = 16;
inline constexpr u16 kFormatBytes = 0x0004;
inline constexpr u16 kFormatString = 0x0204;
inline constexpr u16 kFormatInteger = 0x0404;

struct Header {
  u64 key_table = 0;
  u64 data_table = 0;
  u64 count = 0;
};

struct IndexEntry {
  u64 key_at = 0;   // from the file's start
  u16 format = 0;
  u64 used_length = 0;
  u64 max_length = 0;
  u64 data_at = 0;  // from the file's start
};

u16 load_u16(std::span<const u8> bytes, u64 at);
u32 load_u32(std::span<const u8> bytes, u64 at);

// The header when the bytes hold one and "PSF" stands at bytes 1 to 3.
std::optional<Header> read_header(std::span<const u8> bytes);

// Index entry `i`, when it lies wholly inside the bytes.
std::optional<IndexEntry> read_entry(std::span<const u8> bytes, const Header& header, u64 i);

// Text from `at` to its NUL, at most `limit` bytes and never past the end; `at` must lie
// inside the bytes.
std::string_view text_at(std::span<const u8> bytes, u64 at, u64 limit = ~u64{0});

}  // namespace talvok::psf
