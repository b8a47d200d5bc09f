#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "kelprun/types.h"

// The parts of ISO 9660 that the host reads: the primary volume descriptor and directory
// records. Every number is taken from the little-endian half of the both-endian fields.
namespace talvok::iso9660 {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline constexpr u32 kSectorSize = 2048;
inline constexpr u64 kPrimaryVolumeOffset = 0x8000;
inline constexpr std::size_t kRecordHeadSize = 33;

struct PrimaryVolume {
  u32 volume_space_size = 0;  // in sectors
  u32 root_extent = 0;
  u32 root_size = 0;
};

// The descriptor's 2048 bytes; nothing when bytes 1 to 5 are not CD001.
std::optional<PrimaryVolume> parse_primary_volume(std::span<const u8> sector);

struct DirectoryRecord {
  u32 length = 0;  // the record's length byte
  u32 extent = 0;
  u32 data_length = 0;
  bool is_directory = false;
  std::string_view identifier;  // as stored, with any ";1" version suffix
};

enum class RecordStatus {
  kRecord,     // a record was read
  kEnd,        // a length byte of 0: no more records in this block
  kMalformed,  // the head or the identifier does not fit the block, or the length is too small
};

// Reads the record that starts at `offset` of a block of directory bytes. A valid record's
// length may still reach past the block; callers decide what that means.
RecordStatus read_directory_record(std::span<const u8> block, std::size_t offset,
                                   DirectoryRecord& record);

// The identifier cut at its first ";".
std::string_view record_name(std::string_view identifier);

// Positioned read of a whole range; false when the stream delivers fewer bytes.
bool read_at(std::istream& stream, u64 offset, std::span<u8> out);

struct IsoNode {
  u32 extent = 0;
  u32 size = 0;
  bool is_directory = false;
};

// Walks "/"-separated components from the root, comparing names without regard to case.
// A directory on the way must be at most 0x40000 bytes; nothing when a component is missing.
std::optional<IsoNode> find_iso_path(std::istream& image, u32 root_extent, u32 root_size,
                                     std::string_view path);

}  // namespace talvok::iso9660
