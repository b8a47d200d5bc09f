/*
 * Finds files and folders in an ISO 9660 image by path. The primary volume descriptor gives the
 * extent and size of the root directory; the walk then loads one directory at a time, searches its
 * records for the next name and goes on from the node it finds. Multi-byte numbers are read from
 * their little-endian copies.
 */
#include "talvok/disc/iso9660.h"

#include <algorithm>
#include <istream>
#include <vector>

namespace talvok::iso9660 {
namespace {

// 0x40000 bytes is 256 KiB, or 128 sectors of 2048 bytes; it bounds the buffer that a size taken
// from the image can ask for.
constexpr u32 kMaxDirectorySize = 0x40000;

u32 load_u32(std::span<const u8> bytes, std::size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 |
         static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Looks for `name` among the records of one directory's bytes, block by block. A broken
// record ends only the block it is in.
std::optional<IsoNode> find_in_directory(std::span<const u8> bytes, std::string_view name) {
  // Records do not cross sector borders and the unused tail of a sector is zero, so each sector is
  // scanned on its own.
  for (std::size_t block_start = 0; block_start < bytes.size(); block_start += kSectorSize) {
    const auto block = bytes.subspan(block_start, std::min<std::size_t>(kSectorSize, bytes.size() - block_start));
    std::size_t offset = 0;
    DirectoryRecord record;
    while (read_directory_record(block, offset, record) == RecordStatus::kRecord &&
           offset + record.length <= block.size()) {
      if (equal_ignoring_case(record_name(record.identifier), name)) {
        return IsoNode{record.extent, record.data_length, record.is_directory};
      }
      offset += record.length;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<PrimaryVolume> parse_primary_volume(std::span<const u8> sector) {
  if (sector.size() < kSectorSize) return std::nullopt;
  const std::string_view id(reinterpret_cast<const char*>(sector.data()) + 1, 5);
  if (id != "CD001") return std::nullopt;
  // The root directory record starts at byte 156, and its extent and size lie 2 and 10 bytes into
  // it, hence 158 and 166.
  return PrimaryVolume{load_u32(sector, 80), load_u32(sector, 158), load_u32(sector, 166)};
}

// A length byte of 0 means there are no more records in the block. The record is filled in only
// when kRecord is returned, and its identifier is a view into the block, valid as long as those
// bytes are. The caller must check that the full record length fits in the block.
RecordStatus read_directory_record(std::span<const u8> block, std::size_t offset,
                                   DirectoryRecord& record) {
  if (offset >= block.size() || block[offset] == 0) return RecordStatus::kEnd;
  if (block.size() - offset < kRecordHeadSize) return RecordStatus::kMalformed;
  const std::size_t id_length = block[offset + 32];
  const u32 length = block[offset];
  if (block.size() - offset < kRecordHeadSize + id_length || length < kRecordHeadSize + id_length) {
    return RecordStatus::kMalformed;
  }
  record.length = length;
  record.extent = load_u32(block, offset + 2);
  record.data_length = load_u32(block, offset + 10);
  record.is_directory = (block[offset + 25] & 2) != 0;
  record.identifier = std::string_view(reinterpret_cast<const char*>(block.data()) + offset + 33, id_length);
  return RecordStatus::kRecord;
}

std::string_view record_name(std::string_view identifier) {
  // Cuts the version suffix: "EBOOT.BIN;1" becomes "EBOOT.BIN". Without a semicolon the whole
  // identifier is kept.
  return identifier.substr(0, identifier.find(';'));
}

bool read_at(std::istream& stream, u64 offset, std::span<u8> out) {
  // An earlier short read leaves the stream in a failed state, in which seekg would do nothing.
  stream.clear();
  stream.seekg(static_cast<std::streamoff>(offset));
  if (!stream) return false;
  stream.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return stream.gcount() == static_cast<std::streamsize>(out.size());
}

std::optional<IsoNode> find_iso_path(std::istream& image, u32 root_extent, u32 root_size,
                                     std::string_view path) {
  IsoNode node{root_extent, root_size, true};
  std::vector<u8> bytes;
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    // Fails when a path goes on below a file. Empty components are not skipped, so a leading slash
    // would be looked up as an empty name.
    if (!node.is_directory || node.size > kMaxDirectorySize) return std::nullopt;
    bytes.resize(node.size);
    if (!read_at(image, static_cast<u64>(node.extent) * kSectorSize, bytes)) return std::nullopt;
    const auto found = find_in_directory(bytes, component);
    if (!found) return std::nullopt;
    node = *found;
    if (slash == std::string_view::npos) return node;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace talvok::iso9660
