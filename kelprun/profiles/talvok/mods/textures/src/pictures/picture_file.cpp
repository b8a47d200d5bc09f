/*
 * Reads a picture file and chooses the PNG or DDS decoder by its first bytes, so the file's
 * extension plays no part; other contents give no picture.
 */
#include "talvok/texture_mods/picture_file.h"

#include <cstring>
#include <string>

#include "talvok/mods/mod_file.h"

namespace talvok {

namespace {

// The largest file read: an 8192 x 8192 picture of 32 bits with room for its headers.
constexpr std::size_t kPictureFileLimit = std::size_t{8192} * 8192 * 4 + 4096;

// The size is tested first, so a file shorter than the magic is never compared past its end.
bool starts_with(std::span<const kelprun::u8> bytes, const char* magic, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

std::optional<RgbaPicture> decode_picture_bytes(std::span<const kelprun::u8> bytes) {
  if (starts_with(bytes, "\x89PNG\r\n\x1A\n", 8)) return decode_png_picture(bytes);
  if (starts_with(bytes, "DDS ", 4)) return decode_dds_picture(bytes);
  return std::nullopt;
}

// The caller's picture is written only on success; false covers an unread file and a failed decode
// alike.
bool decode_picture_file(const std::filesystem::path& path, RgbaPicture& picture) {
  const std::optional<std::string> contents = read_mod_file(path, kPictureFileLimit);
  if (!contents) return false;
  std::optional<RgbaPicture> decoded =
      decode_picture_bytes({reinterpret_cast<const kelprun::u8*>(contents->data()), contents->size()});
  if (!decoded) return false;
  picture = std::move(*decoded);
  return true;
}

}  // namespace talvok
