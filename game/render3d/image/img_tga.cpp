// TGA: the 18-byte header, an image id, an optional colour map and the pixels, raw or
// run-length encoded.
#include "render3d/image/img_bytes.h"
#include "render3d/image/img_convert.h"
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"
#include "render3d/image/img_picture.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kHeader = 18;
constexpr uint8_t kTopDown = 0x20;

// How the file's pixels are read: pixel_bytes is the size of one pixel in the file, which can
// differ from the stored size (3 bytes become 4).
struct TgaShape {
  uint32_t width;
  uint32_t height;
  bool top_down;
  uint32_t pixel_bytes;
  ImgConversion conversion;
};

// Where the pixels of the file's order go: rows as the descriptor gives them.
class PixelCursor {
 public:
  // The cursor keeps a reference to the shape, so the shape must outlive it. The stride comes from
  // the padded row, not from width times pixel size.
  PixelCursor(const TgaShape& shape, ImgPictureHeader* picture)
      : shape_(shape),
        stride_(img_row_bytes(picture, shape.width)),
        pixel_(picture->bits_per_pixel / 8),
        first_(img_entry(picture, 0, 0)) {
    start_row();
  }
  // Stores `count` pixels: `count` source pixels, or one repeated when `step` is 0.
  void store(const uint8_t* pixel, uint32_t count, uint32_t step) {
    // A run may cross row ends, so it is cut into parts that each fit the current row. With a
    // width of 4 and the cursor at x 3, a run of 6 is stored as 1, 4 and 1 pixels.
    while (count > 0) {
      const uint32_t left = shape_.width - x_;
      const uint32_t part = count < left ? count : left;
      if (step != 0) {
        img_convert_row(shape_.conversion, pixel, to_, part);
        pixel += part * step;
      } else {
        // The source pixel is not advanced here: each row part converts it once and then spreads
        // the converted pixel.
        img_convert_row(shape_.conversion, pixel, to_, 1);
        repeat(part);
      }
      to_ += part * pixel_;
      x_ += part;
      count -= part;
      if (x_ == shape_.width) {
        x_ = 0;
        ++y_;
        start_row();
      }
    }
  }

 private:
  // Copies the stored pixel at the cursor over the next count - 1 (stored pixels are aligned
  // to their size).
  void repeat(uint32_t count) const {
    if (pixel_ == 4) {
      auto* to = reinterpret_cast<uint32_t*>(to_);
      for (uint32_t k = 1; k < count; ++k) to[k] = to[0];
    } else if (pixel_ == 2) {
      auto* to = reinterpret_cast<uint16_t*>(to_);
      for (uint32_t k = 1; k < count; ++k) to[k] = to[0];
    } else {
      memset(to_ + 1, to_[0], count - 1);
    }
  }
  void start_row() {
    // Bottom-up files give the last row first: with a height of 4, file row 0 goes to stored row
    // 3.
    const uint32_t row = shape_.top_down ? y_ : shape_.height - 1 - y_;
    to_ = first_ + row * stride_;
  }
  const TgaShape& shape_;
  uint32_t stride_;
  uint32_t pixel_;
  uint8_t* first_;
  uint8_t* to_ = nullptr;
  uint32_t x_ = 0;
  uint32_t y_ = 0;
};

// The picture must already exist, because its creation is what bounds width and height and so
// keeps the 32-bit products here from overflowing. Raw pixels are checked against the size once,
// encoded ones packet by packet.
bool read_pixels(const TgaShape& shape, ImgPictureHeader* picture, const uint8_t* data,
                 uint64_t at, uint64_t size, bool encoded) {
  const uint32_t count = shape.width * shape.height;
  const uint32_t bytes = shape.pixel_bytes;
  PixelCursor cursor(shape, picture);
  if (!encoded) {
    if (at + static_cast<uint64_t>(count) * bytes > size) return false;
    for (uint32_t y = 0; y < shape.height; ++y) cursor.store(data + at + y * shape.width * bytes, shape.width, bytes);
    return true;
  }
  for (uint32_t i = 0; i < count;) {
    if (at >= size) return false;
    // The top bit marks a repeated pixel and the low seven bits hold the run less one: 0x83 is one
    // pixel repeated 4 times, 0x02 is 3 pixels that follow one by one.
    const uint32_t packet = data[at++];
    const bool repeated = (packet & 0x80) != 0;
    uint32_t run = (packet & 0x7F) + 1;
    // This is worked out from the full run, before it is cut to the pixels left, so the bound
    // covers all the packet's data.
    const uint64_t needed = repeated ? bytes : static_cast<uint64_t>(run) * bytes;
    if (at + needed > size) return false;
    if (run > count - i) run = count - i;  // a run past the last pixel is cut there
    cursor.store(data + at, run, repeated ? 0 : bytes);
    i += run;
    at += needed;
  }
  return true;
}

// `at` is where the map starts, just past the image id. The bound is checked in 64 bits before the
// palette is made, and the whole map is converted as a single row.
bool load_colour_map(ImgTexture* image, const uint8_t* data, uint64_t at, uint64_t size) {
  const uint32_t length = img_u16(data + 5);
  const uint32_t entry_bits = data[7];
  if (entry_bits != 24 && entry_bits != 32) return false;
  if (length == 0 || length > kImgMaxColours) return false;
  const uint32_t entry = entry_bits / 8;
  if (at + static_cast<uint64_t>(length) * entry > size) return false;
  image->palette = img_new_palette(kImg8888, length);
  if (image->palette == nullptr) return false;
  img_convert_row(entry == 3 ? kImgBgrToRgba : kImgBgraToRgba, data + at,
                  img_entry(image->palette, 0, 0), length);
  return true;
}

// Rounds the depth up to whole bytes and picks the stored format to match: 15 bits are read as 2
// bytes and kept as 5551, 24 bits as 3 bytes and widened to 8888.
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
  // The fixed fields read below end at byte 17, so this one check covers them all.
  if (size < kHeader) return 0;
  const uint32_t type = data[2];
  if (type != 1 && type != 2 && type != 9 && type != 10) return 0;
  TgaShape shape;
  uint32_t format;
  shape.width = img_u16(data + 12);
  shape.height = img_u16(data + 14);
  shape.top_down = (data[17] & kTopDown) != 0;
  pick_depth(data[16], shape, format);
  // Byte 0 is the length of the image id, which stands between the header and the colour map.
  uint64_t at = kHeader + data[0];
  image->picture = img_new_picture(format, shape.width, shape.height, 1);
  bool loaded = image->picture != nullptr;
  if (loaded && data[1] != 0) {
    loaded = load_colour_map(image, data, at, size);
    // Steps over the map to the pixels. Its entries were accepted as 24 or 32 bits, so the
    // division is exact: 256 entries of 24 bits with no id put the pixels at 18 + 768 = 786.
    at += static_cast<uint64_t>(img_u16(data + 5)) * (data[7] / 8);
  }
  // The image may already own a picture or a palette when a later step fails, so every failure
  // from here on goes through img_clear.
  if (!loaded || !read_pixels(shape, image->picture, data, at, size, type >= 9)) {
    img_clear(image);
    return 0;
  }
  // The GE reads memory rather than the CPU cache, so the converted pixels have to be written back
  // before a bind uses them.
  sceKernelDcacheWritebackAll();
  img_analyse(image);
  return 1;
}
