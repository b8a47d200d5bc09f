// TIM2: pictures one after another, each a header, its pixels (one block per mipmap level)
// and its palette.
#include "render3d/image/img_bytes.h"
#include "render3d/image/img_convert.h"
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"
#include "render3d/image/img_picture.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kFileHeader = 16;
// Pictures start here instead of at 16 when byte 5 of the file header is not zero.
constexpr uint32_t kAlignedFileHeader = 128;
constexpr uint32_t kPictureHeader = 48;
// Offset in the picture header of the mipmap sizes, one 32-bit word per level; they are read only
// when there is more than one level.
constexpr uint32_t kMipmapSizes = 64;
// Set when the colours are already in index order, so that no unshuffling is needed.
constexpr uint8_t kLinearPalette = 0x80;

struct Tim2Kind {
  uint32_t format;
  ImgConversion conversion;
};

// Image types 1 to 5 (also the palette's colour types 1 to 3).
bool tim2_kind(uint32_t type, Tim2Kind& kind) {
  // Indexed by type less one, so type 5 gives 8-bit indices. Palettes are held to types 1 to 3 by
  // load_palette and cannot pick an index format.
  static const Tim2Kind kKinds[] = {{kImg5551, kImgCopy16},
                                    {kImg8888, kImgBgrToRgba},
                                    {kImg8888, kImgRgbaHalfAlpha},
                                    {kImgIndex4, kImgCopy4},
                                    {kImgIndex8, kImgCopy8}};
  if (type < 1 || type > 5) return false;
  kind = kKinds[type - 1];
  return true;
}

// Converts a level's rows from `source` (tight rows) into the stored level at `to`.
void convert_rows(const ImgPictureHeader* header, uint32_t level, ImgConversion conversion,
                  const uint8_t* source, uint8_t* to) {
  // The source rows follow one another without gaps while the stored rows are padded to the pitch,
  // so the two sides step by different sizes.
  const uint32_t width = img_level_side(header, header->width, level);
  const uint32_t height = img_level_side(header, header->height, level);
  const uint32_t stored = img_row_bytes(header, width);
  const uint32_t row = img_source_row_bytes(conversion, width);
  for (uint32_t y = 0; y < height; ++y) {
    img_convert_row(conversion, source + static_cast<uint64_t>(y) * row, to + y * stored, width);
  }
}

// Bytes that convert_rows reads for a level; load_pixels compares this with the size the file
// gives before converting.
uint64_t source_level_bytes(const ImgPictureHeader* header, uint32_t level, ImgConversion conversion) {
  const uint32_t width = img_level_side(header, header->width, level);
  const uint32_t height = img_level_side(header, header->height, level);
  return static_cast<uint64_t>(img_source_row_bytes(conversion, width)) * height;
}

// Colours 8-15 and 16-23 of each group of 32 exchange places.
void unshuffle(ImgPictureHeader* palette) {
  // The width must be a multiple of 32, which the caller ensures by passing 256 colours only. With
  // 4-byte colours, bytes 32 to 63 of the first group change places with bytes 64 to 95.
  const uint32_t bytes = palette->bits_per_pixel / 8;
  uint8_t* colours = img_entry(palette, 0, 0);
  for (uint32_t group = 0; group < palette->width; group += 32) {
    for (uint32_t i = 0; i < 8 * bytes; ++i) {
      uint8_t* a = colours + (group + 8) * bytes + i;
      uint8_t* b = colours + (group + 16) * bytes + i;
      const uint8_t keep = *a;
      *a = *b;
      *b = keep;
    }
  }
}

bool load_pixels(ImgTexture* image, const uint8_t* picture, uint64_t picture_bytes) {
  const uint32_t header_size = img_u16(picture + 12);
  const uint32_t levels = picture[17];
  const uint64_t image_size = img_u32(picture + 8);
  Tim2Kind kind;
  if (levels == 0 || !tim2_kind(picture[19], kind)) return false;
  // The header has to hold the whole size table: 3 levels need 64 + 12 = 76 bytes. Together with
  // the next check this keeps the table reads inside the picture.
  if (levels > 1 && header_size < kMipmapSizes + 4ull * levels) return false;
  if (header_size < kPictureHeader || header_size + image_size > picture_bytes) return false;
  image->picture = img_new_picture(kind.format, img_u16(picture + 20), img_u16(picture + 22), levels);
  if (image->picture == nullptr) return false;
  uint64_t offset = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    const uint64_t level_size = levels > 1 ? img_u32(picture + kMipmapSizes + 4 * level) : image_size;
    const uint64_t needed = source_level_bytes(image->picture, level, kind.conversion);
    // A level may be larger than its pixels need but not smaller. The offset moves on by the size
    // in the file, so padding between levels is stepped over.
    if (needed > level_size || offset + level_size > image_size) return false;
    convert_rows(image->picture, level, kind.conversion, picture + header_size + offset,
                 img_entry(image->picture, 0, level));
    offset += level_size;
  }
  return true;
}

// Runs after load_pixels, which has checked that the header and pixels lie inside the picture; the
// palette starts right behind them. A picture without a palette counts as success.
bool load_palette(ImgTexture* image, const uint8_t* picture, uint64_t picture_bytes) {
  const uint32_t palette_type = picture[18];
  Tim2Kind kind;
  if ((palette_type & 7) == 0) return true;
  if ((palette_type & 7) > 3 || !tim2_kind(palette_type & 7, kind)) return false;
  const uint32_t colours = img_u16(picture + 14);
  if (colours > kImgMaxColours) return false;
  const uint64_t start = img_u16(picture + 12) + static_cast<uint64_t>(img_u32(picture + 8));
  // The colours must fit both the palette size in the header and the picture itself: 256 colours
  // of 4 bytes need 1024.
  const uint64_t bytes = static_cast<uint64_t>(colours) * img_source_bytes(kind.conversion);
  if (bytes > img_u32(picture + 4) || start + bytes > picture_bytes) return false;
  image->palette = img_new_palette(kind.format, colours);
  if (image->palette == nullptr) return false;
  img_convert_row(kind.conversion, picture + start, img_entry(image->palette, 0, 0), colours);
  // Only full 256-colour palettes are stored shuffled; smaller ones are already in index order.
  if ((palette_type & kLinearPalette) == 0 && colours == kImgMaxColours) unshuffle(image->palette);
  return true;
}

}  // namespace

int img_load_tim2(ImgTexture* image, const uint8_t* data, uint64_t size, int n) {
  if (size < kFileHeader) return 0;
  const uint32_t count = img_u16(data + 6);
  // The walk to picture `n` goes by each picture's total size, as the file holds no table of
  // offsets.
  uint64_t at = data[5] == 0 ? kFileHeader : kAlignedFileHeader;
  if (n < 0 || static_cast<uint32_t>(n) >= count) return 0;
  for (int i = 0;; ++i) {
    if (at + kPictureHeader > size) return 0;
    const uint64_t total = img_u32(data + at);
    // A total below the header size is refused, so each step moves forward, and the picture found
    // lies wholly inside the file. The loaders can then check against the picture's own size
    // alone.
    if (total < kPictureHeader || at + total > size) return 0;
    if (i == n) break;
    at += total;
  }
  const uint8_t* picture = data + at;
  const uint64_t picture_bytes = img_u32(picture);
  // The palette can fail after the pixels were loaded, so either failure clears what the image
  // already holds.
  if (!load_pixels(image, picture, picture_bytes) || !load_palette(image, picture, picture_bytes)) {
    img_clear(image);
    return 0;
  }
  sceKernelDcacheWritebackAll();
  img_analyse(image);
  return 1;
}
