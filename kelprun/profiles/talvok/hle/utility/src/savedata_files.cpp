#include "savedata_files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace talvok {

namespace fs = std::filesystem;

LimitedFile read_file_limited(const fs::path& path, kelprun::u64 limit) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return {};
  const auto size = fs::file_size(path, error);
  if (error) return {};
  if (size > limit) return {FileRead::kTooLarge, {}};
  std::ifstream in(path, std::ios::binary);
  LimitedFile file{FileRead::kRead, std::vector<kelprun::u8>(size)};
  if (!in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(size))) return {};
  return file;
}

std::string file_list_name(const kelprun::u8* entry) {
  const void* zero = std::memchr(entry, 0, 13);
  const std::size_t length = zero ? static_cast<const kelprun::u8*>(zero) - entry : 13;
  return std::string(reinterpret_cast<const char*>(entry), length);
}

std::string folder_listing(const fs::path& folder) {
  std::vector<std::pair<std::string, long long>> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    long long size = 0;
    std::error_code entry_error;
    if (it->is_regular_file(entry_error)) {
      const auto bytes = it->file_size(entry_error);
      size = entry_error ? -1 : static_cast<long long>(bytes);
    }
    entries.emplace_back(it->path().filename().string(), size);
  }
  std::sort(entries.begin(), entries.end());
  std::string out;
  for (const auto& [name, size] : entries) out += " " + name + " " + std::to_string(size);
  return out;
}

}  // namespace talvok
