/*
 * Lays a map out as PSF bytes: header, index, key table padded to four bytes, then the data table.
 * A first pass over the map sizes the tables and refuses what will not fit; a second fills a
 * zeroed buffer of exactly that size. Both passes must visit the entries in the same order and
 * take each entry's room from room_of, or the offsets in the index would drift from the data.
 */
#include <algorithm>

#include "psf_index.h"
#include "talvok/psf/param_sfo.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

void store_u16(std::vector<u8>& out, u64 at, u32 value) {
  out[at] = static_cast<u8>(value);
  out[at + 1] = static_cast<u8>(value >> 8);
}

void store_u32(std::vector<u8>& out, u64 at, u32 value) {
  store_u16(out, at, value & 0xFFFF);
  store_u16(out, at + 2, value >> 16);
}

// The room an entry takes in the data table: its maximum, and always the four bytes of an
// integer, so that no integer is written without its value.
u32 room_of(const SfoValue& value) {
  return value.kind == SfoKind::kInteger ? std::max<u32>(value.max_length, 4) : value.max_length;
}

struct Layout {
  u64 key_table = 0;
  u64 data_table = 0;
  u64 file_size = 0;
};

std::optional<Layout> plan(const SfoMap& entries) {
  u64 keys = 0;
  u64 data = 0;
  for (const auto& [key, value] : entries) {
    // Tested before this key is added, so `keys` is still the entry's own start: 0xFFFF passes,
    // 0x10000 is refused. The last key may therefore end past 16 bits.
    if (keys > 0xFFFF) return std::nullopt;  // this entry's key offset would not fit
    keys += key.size() + 1;
    data += room_of(value);
  }
  Layout layout;
  layout.key_table = psf::kHeaderSize + psf::kEntrySize * entries.size();
  // Rounds the key table up to a multiple of four so that the data table starts aligned: 7 bytes
  // of keys take 8.
  layout.data_table = layout.key_table + ((keys + 3) & ~u64{3});
  layout.file_size = layout.data_table + data;
  // Refusing here keeps a huge maximum from being allocated, and keeps the offsets small enough
  // for the writer's casts to 32 bits.
  if (layout.file_size > kMaxParamSfoSize) return std::nullopt;
  return layout;
}

// Format, used length and value bytes of one entry, written at `at` in the data table.
std::pair<u32, u32> write_value(std::vector<u8>& out, u64 at, const SfoValue& value) {
  const u32 max = room_of(value);
  switch (value.kind) {
    case SfoKind::kBytes: {
      const u32 used = static_cast<u32>(std::min<u64>(max, value.bytes.size()));
      std::copy_n(value.bytes.begin(), used, out.begin() + at);
      return {psf::kFormatBytes, used};
    }
    case SfoKind::kString: {
      // Without this exit, max - 1 would wrap to a huge length and the copy would run past the
      // entry.
      if (max == 0) return {psf::kFormatString, 0};
      // One byte of the room is kept for the NUL and counted as used: 200 characters with a
      // maximum of 128 give 127 + 1 = 128.
      const u32 used = static_cast<u32>(std::min<u64>(max - 1, value.text.size())) + 1;
      std::copy_n(value.text.begin(), used - 1, out.begin() + at);  // the NUL is the zero fill
      return {psf::kFormatString, used};
    }
    case SfoKind::kInteger:
      store_u32(out, at, value.integer);
      return {psf::kFormatInteger, 4};
  }
  return {0, 0};
}

}  // namespace

std::optional<std::vector<u8>> write_param_sfo(const SfoMap& entries) {
  const auto layout = plan(entries);
  if (!layout) return std::nullopt;
  // The zero fill supplies the NUL after each key and text, the key table's padding and the unused
  // rest of each entry's room.
  std::vector<u8> out(layout->file_size, 0);
  const u8 magic[8] = {0x00, 'P', 'S', 'F', 0x01, 0x01, 0x00, 0x00};
  std::copy_n(magic, 8, out.begin());
  store_u32(out, 8, static_cast<u32>(layout->key_table));
  store_u32(out, 12, static_cast<u32>(layout->data_table));
  store_u32(out, 16, static_cast<u32>(entries.size()));
  u64 index = psf::kHeaderSize;
  u64 key_offset = 0;
  u64 data_offset = 0;
  for (const auto& [key, value] : entries) {
    const auto [format, used] = write_value(out, layout->data_table + data_offset, value);
    store_u16(out, index, static_cast<u32>(key_offset));
    store_u16(out, index + 2, format);
    store_u32(out, index + 4, used);
    store_u32(out, index + 8, room_of(value));
    store_u32(out, index + 12, static_cast<u32>(data_offset));
    std::copy(key.begin(), key.end(), out.begin() + layout->key_table + key_offset);
    index += psf::kEntrySize;
    key_offset += key.size() + 1;
    data_offset += room_of(value);
  }
  return out;
}

std::string sfo_string(const SfoMap& entries, std::string_view key) {
  const auto found = entries.find(std::string(key));
  if (found == entries.end() || found->second.kind != SfoKind::kString) return {};
  return found->second.text;
}

}  // namespace talvok
