#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// The data merge: packs that the game reads changed or added, memory words written at the
// first file open and bits held set every frame, all over the disc image without touching it.
namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

struct MergePatch {
  std::string entry;
  u32 offset = 0;
  u32 old = 0;
  u32 value = 0;  // the new word
  std::string section;
};

// Changes a picture record in place; false with the reason.
using PictureEdit = std::function<bool(std::vector<u8>& record, std::string& message)>;
// Makes a picture record to append to a picture set; false with the reason.
using PictureMake =
    std::function<bool(const std::vector<u8>& set, std::vector<u8>& record, std::string& message)>;

struct MergePicture {
  std::string entry;
  std::string picture;
  std::vector<u8> bytes;  // the replacement record
  std::string section;
  PictureEdit edit;
  PictureMake make;
};

struct MergeHold {
  u32 address = 0;
  u8 bits = 0;
  u64 times = 0;
};

struct MergeMemoryWord {
  u32 address = 0;
  u32 old = 0;
  u32 value = 0;
};

struct MergePack {
  std::string path;       // as sector.lst names it, or the part after one of its "/"
  std::string data_file;  // host file supplying the whole pack (overlay, add)
  std::vector<u8> bytes;  // the pack as the game sees it; empty until built
  std::vector<MergePatch> patches;
  std::vector<MergePicture> pictures;
  bool left_as_on_disc = false;
  bool from_translation = false;
  std::vector<u8> translation_bytes;
  bool added = false;
  u32 base_sector = 0;
  u32 entries_rewritten = 0;
  u64 reads = 0;
  u64 sectors_read = 0;
};

struct MergeConfig {
  std::filesystem::path config_path;
  std::vector<MergeHold> holds;
  bool on = false;
  std::string status = "no merge config";
  std::vector<MergePack> packs;
  std::vector<MergeMemoryWord> memory_words;
  bool words_applied = false;
  u32 words_changed = 0;
};

inline constexpr u32 kMergeFirstSector = 0x400000;
inline constexpr u32 kMergeWindowSectors = 0x10000;
// The bytes one window of 0x10000 sectors holds; also the bound of every whole-file read.
inline constexpr u64 kMergeMaxPackBytes = 0x8000000;
inline constexpr std::size_t kMergeMaxPacks = 64;

// The process's one merge record.
MergeConfig& merge_config();
// Back to the start values, the configuration path kept (tests, a second run).
void reset_merge_config();

void set_merge_config_path(const std::filesystem::path& path);
// Reads the configuration file into the merge record; the outcome is `on` and `status`.
void load_merge_config();

MergePack& find_or_add_pack(std::string_view path);
// Empties the tables, sets the status "left off: " + reason and logs it.
void leave_merge_off(const std::string& reason);
// Drops the section's patches and pictures, then every pack left with nothing to do.
void leave_section_off(const std::string& section, const std::string& reason);
// A line's tokens: split at white space, ended by a token that begins with '#'.
std::vector<std::string> split_merge_line(std::string_view line);

// "[merge] " lines and the like: one line of standard output each.
void merge_log(const std::string& line);

}  // namespace talvok
