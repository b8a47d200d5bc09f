/*
 * Finds a font file, checks its size and reads it whole, giving nothing on failure and setting the
 * refused flag only for an oversized file.
 */
#include "font_file.h"

#include <fstream>
#include <system_error>

#include "talvok/font/pgf_font.h"

namespace talvok {

std::optional<std::vector<kelprun::u8>> read_font_file(const std::filesystem::path& folder,
                                                       const std::string& file, bool& refused) {
  // Cleared first, so the other failures read as a missing or unreadable file.
  refused = false;
  const std::filesystem::path name(file);
  const std::filesystem::path path = name.is_absolute() ? name : folder / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const kelprun::u64 size = std::filesystem::file_size(path, error);
  // Must come before the size test: on an error file_size returns the largest value, which would
  // pass for an oversized file.
  if (error) return std::nullopt;
  // Tested before the buffer is allocated. A file of exactly the limit is still read.
  if (size > kMaxFontFileBytes) {
    refused = true;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<kelprun::u8> bytes(size);
  // A short read fails as a whole. An empty file succeeds here and gives an empty vector.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace talvok
