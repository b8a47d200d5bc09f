#pragma once
#include <filesystem>
#include <optional>
#include <span>

#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

// The largest side of a picture that is decoded.
inline constexpr kelprun::i32 kPictureSideLimit = 8192;

// A picture file read by its content, not its name: PNG (every colour type and depth to
// straight 8-bit RGBA) or DDS (level 0: 32- or 24-bit by masks, BC1 to BC3). Nothing for
// anything else, or a side outside 1 to 8192.
std::optional<RgbaPicture> decode_picture_bytes(std::span<const kelprun::u8> bytes);
std::optional<RgbaPicture> decode_png_picture(std::span<const kelprun::u8> bytes);
std::optional<RgbaPicture> decode_dds_picture(std::span<const kelprun::u8> bytes);

// The picture in a file (a regular file, opened without blocking); false when it is none.
bool decode_picture_file(const std::filesystem::path& path, RgbaPicture& picture);

}  // namespace talvok
