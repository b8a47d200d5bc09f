#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// A picture as a standard decoder (libpng) reads it: 8-bit samples, rows from the top.
struct PngPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int channels = 0;  // 3 (RGB) or 4 (RGBA), as stored
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<std::uint8_t> pixels;
};

// Reads a PNG file with every check libpng has (chunk CRCs, the zlib Adler-32) and no
// transformation. Nothing, with libpng's message in *error when given, for any fault.
std::optional<PngPicture> read_png(const std::filesystem::path& path, std::string* error = nullptr);

// The picture widened to RGBA (alpha 255 for RGB files); nothing when it cannot be read.
std::optional<PngPicture> read_png_rgba(const std::filesystem::path& path);

}  // namespace test_support
