/*
 * Turns PSF bytes, or a host file loaded whole, into a map of typed values. Header and index size
 * are checked once, then the entries are walked and decoded by format. Damage has two grades: a
 * table or offset outside the bytes empties the whole result, while an entry that cannot be
 * decoded is left out and the others stay.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "psf_index.h"
#include "talvok/psf/param_sfo.h"

namespace talvok {
namespace {

using kelprun::u64;
using kelprun::u8;

constexpr u8 kMagic[4] = {0x00, 'P', 'S', 'F'};

// The entry's value, or nothing when the entry is skipped.
std::optional<SfoValue> read_value(std::span<const u8> bytes, const psf::IndexEntry& entry) {
  // The caller has checked that data_at is below the size, so this cannot wrap and is at least 1.
  const u64 room = bytes.size() - entry.data_at;
  SfoValue value;
  // A hostile maximum must not make a later write allocate more than the file could hold.
  value.max_length = static_cast<kelprun::u32>(std::min(entry.max_length, room));
  switch (entry.format) {
    case psf::kFormatBytes:
      if (entry.used_length > room) return std::nullopt;
      value.kind = SfoKind::kBytes;
      value.bytes.assign(bytes.begin() + entry.data_at, bytes.begin() + entry.data_at + entry.used_length);
      return value;
    case psf::kFormatString:
      value.kind = SfoKind::kString;
      // The used length plays no part here: text ends at its NUL, its maximum or the file's end.
      value.text = psf::text_at(bytes, entry.data_at, entry.max_length);
      return value;
    case psf::kFormatInteger:
      if (room < 4) return std::nullopt;
      value.kind = SfoKind::kInteger;
      value.integer = psf::load_u32(bytes, entry.data_at);
      return value;
    default:
      return std::nullopt;
  }
}

}  // namespace

SfoMap read_param_sfo(std::span<const u8> bytes) {
  if (bytes.size() < psf::kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) return {};
  const auto header = psf::read_header(bytes);
  const u64 size = bytes.size();
  // The count comes from 32 bits, so the product cannot wrap in u64. Passing this check is what
  // makes the unchecked dereference of read_entry in the loop valid.
  if (size < psf::kHeaderSize + psf::kEntrySize * header->count || size < header->key_table ||
      size < header->data_table) {
    return {};
  }
  SfoMap entries;
  for (u64 i = 0; i < header->count; ++i) {
    const psf::IndexEntry entry = *psf::read_entry(bytes, *header, i);
    if (entry.key_at >= size || entry.data_at >= size) return {};
    const std::string_view key = psf::text_at(bytes, entry.key_at);
    if (key.empty()) continue;
    // A later entry with the same key replaces the earlier one, unless the later one is skipped.
    if (auto value = read_value(bytes, entry)) entries[std::string(key)] = std::move(*value);
  }
  return entries;
}

SfoMap read_param_sfo(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxParamSfoSize) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<u8> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return {};
  return read_param_sfo(bytes);
}

}  // namespace talvok
