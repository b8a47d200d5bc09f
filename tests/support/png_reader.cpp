/*
 * Reads PNG files through libpng into plain pixel buffers, as stored or widened to RGBA. libpng
 * reports a fault by calling the error handler, which keeps the message and jumps back into the
 * reader; there the libpng structures are freed and nothing is returned.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace test_support {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng does not allow an error handler to return, so this one leaves by the jump. The error
// pointer is the reader's own message string.
void on_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr; a warning does not stop the read.
void on_warning(png_structp, png_const_charp) {}

}  // namespace

std::optional<PngPicture> read_png(const std::filesystem::path& path, std::string* error) {
  std::string message;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (error != nullptr) *error = "cannot open " + path.string();
    return std::nullopt;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, on_error, on_warning);
  png_infop info = png_create_info_struct(png);
  PngPicture picture;
  std::vector<png_bytep> rows;
  // Nothing with a destructor may be created between here and the reads below.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error != nullptr) *error = message;
    return std::nullopt;
  }
  // Makes a bad CRC an error in ancillary chunks too, which libpng would otherwise drop with a
  // warning.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_init_io(png, file.get());
  png_read_info(png, info);
  picture.width = static_cast<std::int32_t>(png_get_image_width(png, info));
  picture.height = static_cast<std::int32_t>(png_get_image_height(png, info));
  picture.bit_depth = png_get_bit_depth(png, info);
  picture.colour_type = png_get_color_type(png, info);
  picture.channels = png_get_channels(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  picture.pixels.resize(row_bytes * static_cast<std::size_t>(picture.height));
  rows.resize(static_cast<std::size_t>(picture.height));
  // The row pointers point into the pixel buffer, so it must have its final size by now.
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = picture.pixels.data() + y * row_bytes;
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so faults behind the image data also count.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

// Accepts only 8-bit pictures with 3 or 4 channels. The colour type keeps its stored value even
// after widening.
std::optional<PngPicture> read_png_rgba(const std::filesystem::path& path) {
  std::optional<PngPicture> picture = read_png(path);
  if (!picture || picture->bit_depth != 8) return std::nullopt;
  if (picture->channels == 4) return picture;
  if (picture->channels != 3) return std::nullopt;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(picture->pixels.size() / 3 * 4);
  // Each RGB triple gains an opaque alpha: 10 20 30 becomes 10 20 30 255.
  for (std::size_t i = 0; i < picture->pixels.size(); i += 3) {
    rgba.insert(rgba.end(), picture->pixels.begin() + static_cast<std::ptrdiff_t>(i),
                picture->pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    rgba.push_back(255);
  }
  picture->pixels = std::move(rgba);
  picture->channels = 4;
  return picture;
}

}  // namespace test_support
