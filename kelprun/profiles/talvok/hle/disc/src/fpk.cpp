/*
 * Reads two containers held in memory: packs, which have a table of named and possibly compressed
 * entries, and picture sets, which are a chain of records walked from the front. For packs, the
 * table is parsed first and its entries then serve to cut out and unpack the data. Sizes and
 * offsets come from the data itself, so they are compared with the bytes present before they are
 * used.
 */
#include "talvok/disc/fpk.h"

#include <cstring>

#include "talvok/disc/pack_lz.h"

namespace talvok {

std::optional<std::vector<FpkEntry>> read_fpk_table(std::span<const u8> pack, std::string& error) {
  if (pack.size() < kFpkHeaderSize || read_le32(pack, 8) != kFpkHeaderSize) {
    error = "not a pack";
    return std::nullopt;
  }
  const u32 count = read_le32(pack, 4);
  // The product is taken in 64 bits so that it cannot wrap, and the whole table must be present
  // before an entry is read.
  if (count == 0 || count > kFpkMaxEntries ||
      pack.size() < kFpkHeaderSize + static_cast<u64>(kFpkEntrySize) * count) {
    error = "bad entry count";
    return std::nullopt;
  }
  std::vector<FpkEntry> entries(count);
  for (u32 i = 0; i < count; ++i) {
    const u64 at = kFpkHeaderSize + static_cast<u64>(kFpkEntrySize) * i;
    const char* name = reinterpret_cast<const char*>(pack.data() + at);
    // A name that fills its field has no zero byte, hence the bounded length.
    entries[i].name.assign(name, strnlen(name, kFpkNameSize));
    // Offsets and sizes are stored as found; unpack_fpk_member checks them against the pack.
    entries[i].offset = read_le32(pack, at + 36);
    entries[i].stored_size = read_le32(pack, at + 40);
    entries[i].unpacked_size = read_le32(pack, at + 44);
  }
  return entries;
}

// Adds up the bytes after the table and keeps the low 16 bits. Overflow of the 32-bit sum leaves
// those bits unchanged.
u32 fpk_data_sum(std::span<const u8> pack, u32 count) {
  const u64 from = kFpkHeaderSize + static_cast<u64>(kFpkEntrySize) * count;
  u32 sum = 0;
  for (u64 i = from; i < pack.size(); ++i) sum += pack[i];
  return sum & 0xFFFF;
}

// Returns the reason for the first rule the pack breaks, or an empty string if it keeps them all.
// The table must parse first, because its entry count tells where the summed data begins.
std::string fpk_game_check(std::span<const u8> pack) {
  std::string error;
  const auto table = read_fpk_table(pack, error);
  if (!table) return error;
  if (table->size() > kFpkGameMaxEntries) return "more than 768 entries";
  if (read_le32(pack, 12) != pack.size()) return "total size does not match";
  const u32 checksum = read_le32(pack, 0);
  if (checksum == 0) return "checksum is 0";
  if (checksum != fpk_data_sum(pack, static_cast<u32>(table->size()))) return "checksum does not match";
  return "";
}

bool unpack_fpk_member(std::span<const u8> pack, const FpkEntry& entry, std::vector<u8>& out) {
  // Subtracting after the offset is known to fit avoids a sum that could wrap.
  if (entry.offset > pack.size() || entry.stored_size > pack.size() - entry.offset) return false;
  const std::span<const u8> stored = pack.subspan(entry.offset, entry.stored_size);
  // Equal sizes mark an entry that is stored as it is, without compression.
  if (entry.stored_size == entry.unpacked_size) {
    out.assign(stored.begin(), stored.end());
    return true;
  }
  return unpack_lz(stored, entry.unpacked_size, out);
}

std::optional<std::vector<u8>> pack_entry(std::span<const u8> pack, std::string_view name,
                                          std::string& message) {
  const auto table = read_fpk_table(pack, message);
  if (!table) return std::nullopt;
  for (const FpkEntry& entry : *table) {
    if (entry.name != name) continue;
    std::vector<u8> bytes;
    if (unpack_fpk_member(pack, entry, bytes)) return bytes;
    // The first entry with the name decides; a later duplicate is not tried if it fails to unpack.
    break;
  }
  message = "no entry \"" + std::string(name) + "\" that unpacks";
  return std::nullopt;
}

std::optional<PictureRecord> find_picture(std::span<const u8> set, std::string_view name) {
  if (set.size() < 16) return std::nullopt;
  const u32 count = read_le32(set, 0);
  u64 at = 16;
  for (u32 i = 0; i < count; ++i) {
    if (set.size() - at < kPictureHeadSize + 4) return std::nullopt;
    const u64 size = read_le32(set, at);
    // The size field does not count the head. This check keeps `at` within the set, so the
    // subtraction for the next record cannot wrap.
    if (size > set.size() - at - kPictureHeadSize) return std::nullopt;
    if (std::memcmp(set.data() + at + kPictureHeadSize, "TIM2", 4) != 0) return std::nullopt;
    const char* head_name = reinterpret_cast<const char*>(set.data() + at + 16);
    // Names longer than the 16 bytes of the head are stored cut to them.
    const std::string_view stored(head_name, strnlen(head_name, 16));
    if (stored == name || (stored.size() == 16 && name.starts_with(stored))) {
      return PictureRecord{at, kPictureHeadSize + size};
    }
    at += kPictureHeadSize + size;
  }
  return std::nullopt;
}

bool picture_bytes(std::span<const u8> set, std::string_view name, std::vector<u8>& out) {
  const auto record = find_picture(set, name);
  if (!record) return false;
  const auto bytes = set.subspan(record->offset, record->length);
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace talvok
