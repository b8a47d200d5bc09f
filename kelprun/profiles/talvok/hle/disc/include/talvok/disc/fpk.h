#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "shared/fpack_format.h"

// The game's .fpk packs: a 16-byte header (checksum, count, table offset 16, total size), one
// 48-byte record per member (36-byte name, data offset, stored size, unpacked size), then the
// members' data; and the .ttd picture sets that some members hold.
namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline constexpr u32 kFpkHeaderSize = sizeof(FpackHeader);
inline constexpr u32 kFpkEntrySize = sizeof(FpackEntry);
inline constexpr u32 kFpkNameSize = kFpackNameBytes;
inline constexpr u32 kFpkMaxEntries = 4096;
// The game refuses a pack with more members than this.
inline constexpr u32 kFpkGameMaxEntries = kFpackMaxEntries;

struct FpkEntry {
  std::string name;
  u32 offset = 0;
  u32 stored_size = 0;
  u32 unpacked_size = 0;
};

inline u32 read_le32(std::span<const u8> bytes, u64 at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 |
         static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}
inline void write_le32(std::span<u8> bytes, u64 at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(value >> (8 * i));
}

// The member table, or nothing with "not a pack" (15 bytes or fewer, table offset not 16) or
// "bad entry count" (0, over 4096, or a table that does not fit).
std::optional<std::vector<FpkEntry>> read_fpk_table(std::span<const u8> pack, std::string& error);

// The 16-bit sum of the bytes after a table of `count` records.
u32 fpk_data_sum(std::span<const u8> pack, u32 count);

// The checks the game makes of a pack it loads: the checksum word right and not 0, at most
// 768 members, the total size word equal to the pack's length. Empty when it passes.
std::string fpk_game_check(std::span<const u8> pack);

// A member's unpacked bytes; false when its data lies outside the pack or does not unpack.
// A member stored at its unpacked size is raw, as the game reads it.
bool unpack_fpk_member(std::span<const u8> pack, const FpkEntry& entry, std::vector<u8>& out);

// The first member of exactly that name, unpacked; nothing with "not a pack", "bad entry
// count" or "no entry \"name\" that unpacks".
std::optional<std::vector<u8>> pack_entry(std::span<const u8> pack, std::string_view name,
                                          std::string& message);

// .ttd picture sets: a count at offset 0, then from offset 16 one record per picture, an
// 80-byte head (byte size at 0, 16-byte name at 16) followed by its TIM2 picture. A name
// matches exactly, or when all 16 bytes are used, as the start of a longer one. The walk
// stops at a record that does not hold a TIM2 picture or does not fit.
inline constexpr u32 kPictureHeadSize = 80;
struct PictureRecord {
  u64 offset = 0;
  u64 length = 0;  // head and picture
};
std::optional<PictureRecord> find_picture(std::span<const u8> set, std::string_view name);
// The named record's bytes into `out`; false, `out` unchanged, when there is none.
bool picture_bytes(std::span<const u8> set, std::string_view name, std::vector<u8>& out);

}  // namespace talvok
