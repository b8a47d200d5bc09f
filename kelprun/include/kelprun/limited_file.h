#pragma once
#include <filesystem>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {

// Outcome of reading a host file with a limit.
enum class FileRead { kRead, kMissing, kTooLarge };

struct LimitedFile {
  FileRead outcome = FileRead::kMissing;
  std::vector<u8> bytes;
};

// The whole file when it holds at most `limit` bytes; never reads more than that.
LimitedFile read_file_limited(const std::filesystem::path& path, u64 limit);

}  // namespace kelprun
