#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "talvok/texture_mods/picture_file.h"

namespace talvok {

namespace {

// The reader's input and output, kept outside the function that may long-jump, so that no
// object with a destructor lives in its frame.
struct PngRead {
  std::span<const kelprun::u8> bytes;
  std::size_t at = 0;
  RgbaPicture picture;
  std::vector<png_bytep> rows;
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > read->bytes.size() - read->at) png_error(png, "cut short");
  std::memcpy(out, read->bytes.data() + read->at, length);
  read->at += length;
}

void ignore_warning(png_structp, png_const_charp) {}
void stop_on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Every colour type to straight 8-bit RGBA, as picture readers commonly give it: palettes and
// low depths expanded, tRNS as alpha, 16-bit samples by their high byte, no gamma applied.
bool read_png(PngRead& read) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_on_error, ignore_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kPictureSideLimit, kPictureSideLimit);
  png_set_read_fn(png, &read, read_bytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colour = png_get_color_type(png, info);
  if (width < 1 || height < 1 || width > kPictureSideLimit || height > kPictureSideLimit) png_error(png, "size");
  png_set_expand(png);
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width * 4) png_error(png, "row");
  read.picture.width = static_cast<kelprun::i32>(width);
  read.picture.height = static_cast<kelprun::i32>(height);
  read.picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  read.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    read.rows[y] = reinterpret_cast<png_bytep>(read.picture.pixels.data() + static_cast<std::size_t>(y) * width);
  }
  png_read_image(png, read.rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<RgbaPicture> decode_png_picture(std::span<const kelprun::u8> bytes) {
  PngRead read;
  read.bytes = bytes;
  if (!read_png(read)) return std::nullopt;
  // The bytes R, G, B, A in memory are the pixel word with R in its low byte on this host.
  return std::move(read.picture);
}

}  // namespace talvok
