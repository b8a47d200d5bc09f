// TGA: the 18-byte header, an image id, an optional colour map and the pixels, raw or
// run-length encoded.
#include "render3d/image/img_bytes.h"
#include "render3d/image/img_convert.h"
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"
#include "render3d/image/img_picture.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kHeader = 18;
constexpr uint8_t kTopDown = 0x20;

struct TgaShape {
  uint32_t width;
  uint32_t height;
  bool top_down;
  uint32_t pixel_bytes;
  ImgConversion conversion;
};

// Writes pixel `index` of the file's order (rows as the descriptor gives them).
void store(const TgaShape& shape, ImgPictureHeader* picture, uint32_t index, const uint8_t* pixel) {
  const uint32_t y = index / shape.width;
  const uint32_t x = index % shape.width;
  const uint32_t row = shape.top_down ? y : shape.height - 1 - y;
  uint8_t* to = img_entry(picture, 0, 0) + row * img_row_bytes(picture, shape.width) +
                x * picture->bits_per_pixel / 8;
  img_convert_row(shape.conversion, pixel, to, 1);
}

bool read_pixels(const TgaShape& shape, ImgPictureHeader* picture, const uint8_t* data,
                 uint64_t at, uint64_t size, bool encoded) {
  const uint32_t count = shape.width * shape.height;
  const uint32_t bytes = shape.pixel_bytes;
  if (!encoded) {
    if (at + static_cast<uint64_t>(count) * bytes > size) return false;
    for (uint32_t i = 0; i < count; ++i) store(shape, picture, i, data + at + i * bytes);
    return true;
  }
  for (uint32_t i = 0; i < count;) {
    if (at >= size) return false;
    const uint32_t packet = data[at++];
    const uint32_t run = (packet & 0x7F) + 1;
    const bool repeated = (packet & 0x80) != 0;
    const uint64_t needed = repeated ? bytes : static_cast<uint64_t>(run) * bytes;
    if (at + needed > size) return false;
    for (uint32_t k = 0; k < run && i < count; ++k, ++i) {
      store(shape, picture, i, data + at + (repeated ? 0 : k * bytes));
    }
    at += needed;
  }
  return true;
}

bool load_colour_map(ImgTexture* image, const uint8_t* data, uint64_t at, uint64_t size) {
  const uint32_t length = img_u16(data + 5);
  const uint32_t entry_bits = data[7];
  if (entry_bits != 24 && entry_bits != 32) return false;
  if (length == 0 || length > kImgMaxColours) return false;
  const uint32_t entry = entry_bits / 8;
  if (at + static_cast<uint64_t>(length) * entry > size) return false;
  image->palette = img_new_picture(kImg8888, length, 1, 1);
  if (image->palette == nullptr) return false;
  img_convert_row(entry == 3 ? kImgBgrToRgba : kImgBgraToRgba, data + at,
                  img_entry(image->palette, 0, 0), length);
  return true;
}

void pick_depth(uint32_t depth, TgaShape& shape, uint32_t& format) {
  if (depth <= 8) {
    format = kImgIndex8;
    shape.pixel_bytes = 1;
    shape.conversion = kImgCopy8;
  } else if (depth <= 16) {
    format = kImg5551;
    shape.pixel_bytes = 2;
    shape.conversion = kImgXrgb1555;
  } else if (depth <= 24) {
    format = kImg8888;
    shape.pixel_bytes = 3;
    shape.conversion = kImgBgrToRgba;
  } else {
    format = kImg8888;
    shape.pixel_bytes = 4;
    shape.conversion = kImgBgraToRgba;
  }
}

}  // namespace

int img_load_tga(ImgTexture* image, const uint8_t* data, uint64_t size) {
  if (size < kHeader) return 0;
  const uint32_t type = data[2];
  if (type != 1 && type != 2 && type != 9 && type != 10) return 0;
  TgaShape shape;
  uint32_t format;
  shape.width = img_u16(data + 12);
  shape.height = img_u16(data + 14);
  shape.top_down = (data[17] & kTopDown) != 0;
  pick_depth(data[16], shape, format);
  uint64_t at = kHeader + data[0];
  image->picture = img_new_picture(format, shape.width, shape.height, 1);
  bool loaded = image->picture != nullptr;
  if (loaded && data[1] != 0) {
    loaded = load_colour_map(image, data, at, size);
    at += static_cast<uint64_t>(img_u16(data + 5)) * (data[7] / 8);
  }
  if (!loaded || !read_pixels(shape, image->picture, data, at, size, type >= 9)) {
    img_clear(image);
    return 0;
  }
  sceKernelDcacheWritebackAll();
  img_analyse(image);
  return 1;
}
