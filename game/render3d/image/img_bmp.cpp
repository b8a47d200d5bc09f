// BMP: the file and information headers, an optional palette and the rows, raw or
// run-length encoded (RLE4, RLE8).
#include "render3d/image/img_bytes.h"
#include "render3d/image/img_convert.h"
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"
#include "render3d/image/img_picture.h"
#include "sdk/thread.h"

namespace {

// The 14-byte file header and the 40-byte information header together; palette entries are read
// from right behind them.
constexpr uint32_t kHeaders = 54;

struct BmpShape {
  // Counted from the start of the file. It also marks where the palette ends, as the number of
  // colours is worked out from it.
  uint64_t data_offset;
  uint32_t width;
  uint32_t height;
  // Set by a negative height in the file; otherwise the first stored row is the bottom one.
  bool top_down;
  uint32_t bits;
  // True for any non-zero compression field. With 4 and 8 bits it means run-length data, with 16
  // bits it selects the 5-6-5 layout, and 24 and 32 bits ignore it.
  bool compressed;
};

// The stored picture as run-length data fills it, in the file's row order.
struct IndexRows {
  const BmpShape& shape;
  uint8_t* first;
  uint32_t stride;

  // Stores index `value` at (x, y); outside the picture, nothing.
  void put(uint32_t x, uint32_t y, uint32_t value) const {
    // Both coordinates are unsigned, so the upper limits are the only ones to test.
    if (x >= shape.width || y >= shape.height) return;
    // Turns a file row into a stored one: in a bottom-up picture 4 rows high, y = 0 lands in row
    // 3.
    const uint32_t row = shape.top_down ? y : shape.height - 1 - y;
    uint8_t* at = first + row * stride;
    if (shape.bits == 8) {
      at[x] = static_cast<uint8_t>(value);
      return;
    }
    // The even pixel takes the low nibble and the odd one the high nibble, so x = 5 is the high
    // half of byte 2. The other half is kept, which lets pixels arrive in any order.
    uint8_t& pair = at[x / 2];
    pair = (x & 1) == 0 ? static_cast<uint8_t>((pair & 0xF0) | (value & 0xF))
                        : static_cast<uint8_t>((pair & 0x0F) | (value & 0xF) << 4);
  }
};

// The `i`-th pixel of a run: 8-bit runs repeat the byte, 4-bit runs alternate its nibbles.
uint32_t run_pixel(uint32_t bits, uint32_t value, uint32_t i) {
  if (bits == 8) return value;
  // A byte 0x3A gives 3, A, 3, A and so on.
  return (i & 1) == 0 ? value >> 4 : value & 0xF;
}

// Decodes the run-length data into the (cleared) picture; runs and deltas are clipped to it.
void decode_rle(const BmpShape& shape, ImgPictureHeader* picture, const uint8_t* data, uint64_t size) {
  const IndexRows rows{shape, img_entry(picture, 0, 0), img_row_bytes(picture, shape.width)};
  uint64_t at = shape.data_offset;
  uint32_t x = 0;
  uint32_t y = 0;
  // Data that ends early is no failure: pixels never reached keep index 0 from the cleared
  // picture.
  while (at + 2 <= size && y < shape.height) {
    const uint32_t count = data[at];
    const uint32_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      // A run stops at the right edge and its rest is dropped; it does not wrap into the next row.
      for (uint32_t i = 0; i < count && x < shape.width; ++i) {
        rows.put(x++, y, run_pixel(shape.bits, value, i));
      }
      continue;
    }
    // A zero count is an escape: 0 ends the row, 1 ends the picture, 2 moves the position, and 3
    // or more is that many literal pixels.
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (at + 2 > size) return;
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {
      // Five literal 4-bit pixels take (5 + 1) / 2 = 3 bytes.
      const uint64_t bytes = shape.bits == 8 ? value : (value + 1) / 2;
      if (at + bytes > size) return;
      for (uint32_t i = 0; i < value; ++i) {
        const uint32_t byte = data[at + (shape.bits == 8 ? i : i / 2)];
        rows.put(x++, y, shape.bits == 8 ? byte : run_pixel(4, byte, i));
      }
      // Literal data is padded to an even length, so 3 bytes advance by 4. Without this the next
      // pair would be read one byte off.
      at += (bytes + 1) & ~1ull;
    }
  }
}

bool load_rows(const BmpShape& shape, ImgPictureHeader* picture, ImgConversion conversion,
               const uint8_t* data, uint64_t size) {
  // File rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as 16.
  const uint64_t row = (img_source_row_bytes(conversion, shape.width) + 3ull) & ~3ull;
  // Tested before the first row is converted, so a short file writes nothing. The sum is done in
  // 64 bits.
  if (shape.data_offset + row * shape.height > size) return false;
  const uint32_t stored = img_row_bytes(picture, shape.width);
  for (uint32_t y = 0; y < shape.height; ++y) {
    const uint32_t to = shape.top_down ? y : shape.height - 1 - y;
    img_convert_row(conversion, data + shape.data_offset + y * row,
                    img_entry(picture, 0, 0) + to * stored, shape.width);
  }
  return true;
}

bool load_palette(ImgTexture* image, const BmpShape& shape, const uint8_t* data) {
  // Having no palette is a success and leaves the object's palette null.
  if (shape.data_offset <= kHeaders || shape.bits >= 16) return true;
  // The count comes from the gap before the pixels, not from a header field: an offset of 1078
  // gives (1078 - 54) / 4 = 256 entries. The gap lies inside the file because read_shape refuses
  // an offset past the end.
  const uint64_t entries = (shape.data_offset - kHeaders) / 4;
  if (entries == 0) return true;
  const uint32_t colours = entries <= 16 ? 16 : 256;
  image->palette = img_new_palette(kImg8888, colours);
  if (image->palette == nullptr) return false;
  uint8_t* to = img_entry(image->palette, 0, 0);
  const uint32_t kept = entries < colours ? static_cast<uint32_t>(entries) : colours;
  for (uint32_t i = 0; i < kept; ++i) {
    // The source is read as B, G, R, so the entry's fourth byte is skipped and each colour becomes
    // opaque.
    img_convert_row(kImgBgrToRgba, data + kHeaders + 4 * i, to + 4 * i, 1);
  }
  return true;
}

bool read_shape(const uint8_t* data, uint64_t size, BmpShape& shape) {
  if (size < kHeaders) return false;
  const int32_t width = static_cast<int32_t>(img_u32(data + 18));
  const int32_t height = static_cast<int32_t>(img_u32(data + 22));
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  shape.data_offset = img_u32(data + 10);
  shape.width = static_cast<uint32_t>(width);
  shape.height = static_cast<uint32_t>(height < 0 ? -height : height);
  shape.top_down = height < 0;
  shape.bits = img_u16(data + 28);
  shape.compressed = img_u32(data + 30) != 0;
  return shape.data_offset <= size;
}

}  // namespace

// Expects an emptied object, as the picture pointer is overwritten without a release. A failure
// after that point goes through img_clear, which gives back whatever was already attached.
int img_load_bmp(ImgTexture* image, const uint8_t* data, uint64_t size) {
  BmpShape shape;
  if (!read_shape(data, size, shape)) return 0;
  uint32_t format;
  ImgConversion conversion;
  switch (shape.bits) {
    case 4: format = kImgIndex4; conversion = kImgSwapNibbles; break;
    case 8: format = kImgIndex8; conversion = kImgCopy8; break;
    case 16:
      format = shape.compressed ? kImg5650 : kImg5551;
      conversion = shape.compressed ? kImgRgb565 : kImgXrgb1555;
      break;
    case 24: format = kImg8888; conversion = kImgBgrToRgba; break;
    case 32: format = kImg8888; conversion = kImgBgraToRgba; break;
    default: return 0;
  }
  image->picture = img_new_picture(format, shape.width, shape.height, 1);
  bool loaded = image->picture != nullptr && load_palette(image, shape, data);
  if (loaded && shape.bits <= 8 && shape.compressed) {
    decode_rle(shape, image->picture, data, size);
  } else if (loaded) {
    loaded = load_rows(shape, image->picture, conversion, data, size);
  }
  if (!loaded) {
    img_clear(image);
    return 0;
  }
  // The graphics engine reads memory, not the CPU's data cache, so the pixels and palette must be
  // written back before they are drawn.
  sceKernelDcacheWritebackAll();
  img_analyse(image);
  return 1;
}
