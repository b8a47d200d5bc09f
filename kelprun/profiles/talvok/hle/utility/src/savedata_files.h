#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// Outcome of reading a save's file with a limit.
enum class FileRead { kRead, kMissing, kTooLarge };

struct LimitedFile {
  FileRead outcome = FileRead::kMissing;
  std::vector<kelprun::u8> bytes;
};

// The whole file when it holds at most `limit` bytes; never reads more than that.
LimitedFile read_file_limited(const std::filesystem::path& path, kelprun::u64 limit);

// The name of a 32-byte file-list entry: up to 13 bytes, up to its first NUL.
std::string file_list_name(const kelprun::u8* entry);

// " name size" for each entry of the folder (-1 when a file's size cannot be read, 0 for
// entries that are no regular files), in name order.
std::string folder_listing(const std::filesystem::path& folder);

}  // namespace talvok
