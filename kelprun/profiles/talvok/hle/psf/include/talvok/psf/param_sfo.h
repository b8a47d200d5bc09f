#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// PARAM.SFO, the PSP's parameter file (PSF): a small table of named values.
namespace talvok {

enum class SfoKind : kelprun::u32 { kInteger = 0, kString = 1, kBytes = 2 };

struct SfoValue {
  SfoKind kind = SfoKind::kInteger;
  kelprun::u32 integer = 0;     // kInteger
  std::string text;             // kString, without its NUL
  std::vector<kelprun::u8> bytes;  // kBytes
  kelprun::u32 max_length = 0;  // the room the entry takes in the file's data table

  bool operator==(const SfoValue&) const = default;
};

// Keys in plain byte order (std::string compares its characters as unsigned bytes).
using SfoMap = std::map<std::string, SfoValue>;

// The largest PARAM.SFO read from a host file or written; the save's own is a few KiB.
inline constexpr kelprun::u64 kMaxParamSfoSize = 1u << 20;

// Every entry of a PSF file; empty when the bytes are no PSF or an index entry points
// outside them. A kept maximum length never reaches past the file's end.
SfoMap read_param_sfo(std::span<const kelprun::u8> bytes);
// The same of a host file; empty when it is missing, unreadable or above kMaxParamSfoSize.
SfoMap read_param_sfo(const std::filesystem::path& path);

// The file's bytes, entries in key order; nothing when a key offset would not fit the
// index's 16 bits or the file would exceed kMaxParamSfoSize.
std::optional<std::vector<kelprun::u8>> write_param_sfo(const SfoMap& entries);

// The key's text when it exists and is a string, else an empty text.
std::string sfo_string(const SfoMap& entries, std::string_view key);

// The text value of `key` as the disc check reads it: empty when the bytes are no PSF (byte
// 0 is not checked), the key is missing or holds an integer, or its value lies outside the
// bytes. Entries are read while they lie inside the bytes, whatever the count says.
std::string read_psf_string(std::span<const kelprun::u8> bytes, std::string_view key);

}  // namespace talvok
