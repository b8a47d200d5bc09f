#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"

// The replay folder: file names of finished matches, the list the replay menu shows with each
// file's header and a playability verdict, deleting, and whether this copy can play a replay.
namespace talvok {

// "<recorded with T as _ and : as ->_<mode word>_<side 0>-vs-<side 1>.qrnr"; a side's present
// slots' short names are joined by "+", a side without one is "-". Bytes "/", "\", below 0x20
// and 0x7F become "_", so the name stays inside the replay folder.
std::string replay_file_name(const ReplayData& data);

struct ReplayListEntry {
  std::filesystem::path path;
  kelprun::i64 size = 0;  // -1 when unknown
  std::string error;      // the reader's text; empty when the header was read
  std::string recorded;
  std::string mode_word;
  std::string build;
  kelprun::u32 mode = 0;
  kelprun::u32 stage = 0;
  kelprun::u32 rate = 0;
  kelprun::u32 ticks = 0;
  kelprun::i32 winner = -1;
  std::array<bool, kReplaySlots> present{};
  std::array<bool, kReplaySlots> human{};
  std::array<kelprun::u32, kReplaySlots> characters{};
  std::array<std::string, kReplaySlots> fighter_names;
  bool playable = false;
  std::string unplayable_note;  // why not, in Japanese
  std::string kind;
  std::array<std::string, 2> side_names;
  std::array<std::string, 2> side_ranks;
  std::string cpu_label;
};

// The folder's .qrnr files (not its subfolders), greatest name first, so newest first; a
// missing folder is an empty list. A failure while walking the folder throws.
std::vector<ReplayListEntry> scan_replay_folder(const std::filesystem::path& folder, bool sixty_hz_on);

// Removes `path` when it is a .qrnr file directly in `folder`; logs the attempt.
bool delete_replay_file(const std::filesystem::path& folder, const std::filesystem::path& path);

// What the compatibility check asks of this copy: the 60 Hz mode now, the data-merge files of a
// short character name, the alternate art's picture count. Each is asked only when needed.
struct ReplayCompatibilityFacts {
  bool sixty_hz_on = false;
  std::function<std::vector<std::filesystem::path>(const std::string& short_name)> merge_files;
  std::function<kelprun::u32()> alternate_art_pictures;
};

// Nothing when this copy can play the replay; else the message that says why not.
std::optional<std::string> replay_incompatibility(const ReplayData& data, const ReplayCompatibilityFacts& facts);

// The size of a file in bytes; the unreadable size when it cannot be read.
kelprun::u64 needed_file_size(const std::filesystem::path& path);

}  // namespace talvok
