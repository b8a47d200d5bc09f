/*
 * Reads a regular file whole into memory, checking its size before allocating the buffer.
 */
#include "kelprun/limited_file.h"

#include <fstream>

namespace kelprun {

namespace fs = std::filesystem;

LimitedFile read_file_limited(const fs::path& path, u64 limit) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return {};
  const auto size = fs::file_size(path, error);
  if (error) return {};
  // A file of exactly `limit` bytes is still read.
  if (size > limit) return {FileRead::kTooLarge, {}};
  std::ifstream in(path, std::ios::binary);
  LimitedFile file{FileRead::kRead, std::vector<u8>(size)};
  // A file that shrank since the size was taken fails here instead of returning partial data.
  if (!in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(size))) return {};
  return file;
}

}  // namespace kelprun
