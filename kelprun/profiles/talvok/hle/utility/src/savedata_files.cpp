/*
 * Turns two sources into text: the fixed-width names inside PARAM.SFO's file list, and a host
 * folder's entries, which the load path prints in its log.
 */
#include "savedata_files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace talvok {

namespace fs = std::filesystem;

std::string file_list_name(const kelprun::u8* entry) {
  const void* zero = std::memchr(entry, 0, 13);
  const std::size_t length = zero ? static_cast<const kelprun::u8*>(zero) - entry : 13;
  return std::string(reinterpret_cast<const char*>(entry), length);
}

std::string folder_listing(const fs::path& folder) {
  std::vector<std::pair<std::string, long long>> entries;
  std::error_code error;
  // Errors arrive as codes, so a folder that cannot be opened gives an empty string, and one that
  // fails midway gives the entries gathered so far, in place of an exception.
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
