/*
 * Writes a TIM2 file: a file head of 16 bytes, or 128 when aligned, then for each picture its
 * header, image levels and palette. Sizes are worked out before anything of a picture is written,
 * since they come first in its header.
 */
#include "talvok/asset_writer/tim2_writer.h"

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr u32 kPictureHeader = 48;
constexpr u32 kMipmapSizes = 64;

u32 header_bytes(const Tim2Picture& picture) {
  if (picture.levels.size() <= 1) return kPictureHeader;
  // Room for the level sizes, rounded up to 16: three levels need 64 + 12 = 76, so 80.
  return (kMipmapSizes + 4 * static_cast<u32>(picture.levels.size()) + 15) / 16 * 16;
}

}  // namespace

std::vector<u8> write_tim2(const std::vector<Tim2Picture>& pictures, bool aligned) {
  ByteWriter out;
  out.bytes({'T', 'I', 'M', '2', 4, static_cast<u8>(aligned ? 1 : 0)});
  out.u16_(static_cast<u32>(pictures.size()));
  out.zeros(aligned ? 120 : 8);
  for (const Tim2Picture& picture : pictures) {
    u32 image_bytes = 0;
    for (const std::vector<u8>& level : picture.levels) image_bytes += static_cast<u32>(level.size());
    const u32 header = header_bytes(picture);
    const auto palette_bytes = static_cast<u32>(picture.palette.size());
    out.u32_(header + image_bytes + palette_bytes);
    out.u32_(palette_bytes);
    out.u32_(image_bytes);
    out.u16_(header);
    out.u16_(picture.colours);
    out.u8_(0);
    out.u8_(static_cast<u32>(picture.levels.size()));
    out.u8_(picture.palette_type);
    out.u8_(picture.image_type);
    out.u16_(picture.width);
    out.u16_(picture.height);
    // The fields so far take 24 bytes.
    out.zeros(kPictureHeader - 24);
    if (picture.levels.size() > 1) {
      out.zeros(kMipmapSizes - kPictureHeader);
      for (const std::vector<u8>& level : picture.levels) out.u32_(static_cast<u32>(level.size()));
      // Fills up to the size header_bytes promised, 4 bytes for three levels; the two must agree
      // or the image would start at the wrong place.
      out.zeros(header - kMipmapSizes - 4 * picture.levels.size());
    }
    for (const std::vector<u8>& level : picture.levels) out.bytes(level);
    out.bytes(picture.palette);
  }
  return out.take();
}

}  // namespace talvok::asset_writer
