/*
 * Decodes the first image of a DDS file to pixels with R in the low byte. decode_dds_picture
 * checks the header and picks a path by its pixel format: block_pixels for compressed data,
 * masked_pixels for plain 24 or 32 bit data, and dx10_pixels for the extended header, which leads
 * to the same two. An unsupported format or data cut short gives nullopt. Bytes after the first
 * image, such as smaller mip levels, are not read.
 */
#include <bit>
#include <cstring>

#include "pictures/block_decode.h"
#include "talvok/texture_mods/picture_file.h"

namespace talvok {

namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr std::size_t kHeaderEnd = 128;  // "DDS " and the 124-byte header
constexpr std::size_t kDx10HeaderEnd = kHeaderEnd + 20;
constexpr u32 kAlphaPixels = 0x1;
constexpr u32 kFourCc = 0x4;
constexpr u32 kRgb = 0x40;

// Does not check the range: callers make sure of the 128 or 148 header bytes first. The copy
// allows any alignment.
u32 read32(std::span<const u8> bytes, std::size_t at) {
  u32 v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The first letter goes to the low byte, matching read32 on a little-endian host.
constexpr u32 four_cc(const char (&text)[5]) {
  return static_cast<u32>(text[0]) | static_cast<u32>(text[1]) << 8 | static_cast<u32>(text[2]) << 16 |
         static_cast<u32>(text[3]) << 24;
}

// A channel by its mask, scaled to 8 bits (an empty mask reads as `absent`).
struct Channel {
  u32 mask = 0;
  int shift = 0;
  u32 top = 0;  // the mask's value range, shifted down

  // The members are set in the order they are declared, so shift is ready when top uses it. The
  // mask 0xFF00 gives shift 8 and top 255.
  explicit Channel(u32 m) : mask(m), shift(m != 0 ? std::countr_zero(m) : 0), top(m != 0 ? m >> shift : 0) {}
  u32 read(u32 pixel, u32 absent) const {
    if (mask == 0) return absent;
    // 64 bits keep the product with 255 from overflowing for wide masks. Adding half of top rounds
    // to nearest: 16 under the mask 0x1F gives (4080 + 15) / 31 = 132.
    const u64 value = (pixel & mask) >> shift;
    return static_cast<u32>((value * 255 + top / 2) / top);
  }
};

// Uncompressed pixels of 24 or 32 bits, tightly packed rows, channels by their masks.
struct MaskFormat {
  int bytes_per_pixel = 0;
  u32 red = 0, green = 0, blue = 0, alpha = 0;
};

std::optional<RgbaPicture> masked_pixels(std::span<const u8> bytes, std::size_t at, int width, int height,
                                         const MaskFormat& f) {
  const u64 length = static_cast<u64>(width) * height * f.bytes_per_pixel;
  // The offset is compared first, because the unsigned subtraction would wrap around if the file
  // ended before it.
  if (bytes.size() < at || bytes.size() - at < length) return std::nullopt;
  const Channel r(f.red), g(f.green), b(f.blue), a(f.alpha);
  RgbaPicture picture{width, height, std::vector<u32>(static_cast<std::size_t>(width) * height)};
  const u8* p = bytes.data() + at;
  for (u32& pixel : picture.pixels) {
    u32 v = 0;
    for (int k = 0; k < f.bytes_per_pixel; ++k) v |= static_cast<u32>(p[k]) << (8 * k);
    p += f.bytes_per_pixel;
    // A missing colour mask reads as 0 but a missing alpha mask as 255, so pictures without alpha
    // come out opaque.
    pixel = r.read(v, 0) | g.read(v, 0) << 8 | b.read(v, 0) << 16 | a.read(v, 255) << 24;
  }
  return picture;
}

std::optional<RgbaPicture> block_pixels(std::span<const u8> bytes, std::size_t at, int width, int height,
                                        BlockKind kind) {
  // Partial blocks at the edges are stored whole, so the counts round up: a 5 x 5 picture has 2 x
  // 2 blocks, 32 bytes in BC1.
  const u64 across = (static_cast<u64>(width) + 3) / 4, down = (static_cast<u64>(height) + 3) / 4;
  const u64 length = across * down * block_bytes(kind);
  if (bytes.size() < at || bytes.size() - at < length) return std::nullopt;
  RgbaPicture picture{width, height, std::vector<u32>(static_cast<std::size_t>(width) * height)};
  const u8* block = bytes.data() + at;
  for (u64 by = 0; by < down; ++by) {
    for (u64 bx = 0; bx < across; ++bx, block += block_bytes(kind)) {
      const std::array<u32, 16> texels = decode_block(kind, block);
      for (u64 i = 0; i < 16; ++i) {
        const u64 x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Drops the padding of edge blocks. At width 5 the second block gives only its first
        // column, x = 4.
        if (x < static_cast<u64>(width) && y < static_cast<u64>(height)) {
          picture.pixels[static_cast<std::size_t>(y * width + x)] = texels[i];
        }
      }
    }
  }
  return picture;
}

// The DXGI formats of a DX10 header that are read.
std::optional<RgbaPicture> dx10_pixels(std::span<const u8> bytes, int width, int height) {
  if (bytes.size() < kDx10HeaderEnd) return std::nullopt;
  // The paired cases are the plain and sRGB variants of one layout. Both are decoded alike,
  // without converting the colours.
  switch (read32(bytes, kHeaderEnd)) {
    case 71:
    case 72:
      return block_pixels(bytes, kDx10HeaderEnd, width, height, BlockKind::bc1);
    case 74:
    case 75:
      return block_pixels(bytes, kDx10HeaderEnd, width, height, BlockKind::bc2);
    case 77:
    case 78:
      return block_pixels(bytes, kDx10HeaderEnd, width, height, BlockKind::bc3);
    case 28:
    case 29:
      return masked_pixels(bytes, kDx10HeaderEnd, width, height, {4, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u});
    case 87:
    case 91:
      return masked_pixels(bytes, kDx10HeaderEnd, width, height, {4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u});
    case 88:
    case 93:
      // The zero alpha mask makes the fourth byte ignored and the picture opaque.
      return masked_pixels(bytes, kDx10HeaderEnd, width, height, {4, 0xFF0000, 0xFF00, 0xFF, 0});
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<RgbaPicture> decode_dds_picture(std::span<const u8> bytes) {
  if (bytes.size() < kHeaderEnd || std::memcmp(bytes.data(), "DDS ", 4) != 0 || read32(bytes, 4) != 124) {
    return std::nullopt;
  }
  const u32 height = read32(bytes, 12), width = read32(bytes, 16);
  // Tested while still unsigned, so a huge size is refused rather than turned negative by the
  // casts below.
  if (width < 1 || height < 1 || width > kPictureSideLimit || height > kPictureSideLimit) return std::nullopt;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const u32 flags = read32(bytes, 80), code = read32(bytes, 84), bits = read32(bytes, 88);
  if (flags & kFourCc) {
    if (code == four_cc("DXT1")) return block_pixels(bytes, kHeaderEnd, w, h, BlockKind::bc1);
    if (code == four_cc("DXT3")) return block_pixels(bytes, kHeaderEnd, w, h, BlockKind::bc2);
    if (code == four_cc("DXT5")) return block_pixels(bytes, kHeaderEnd, w, h, BlockKind::bc3);
    if (code == four_cc("DX10")) return dx10_pixels(bytes, w, h);
    return std::nullopt;
  }
  if (!(flags & kRgb) || (bits != 24 && bits != 32)) return std::nullopt;
  // The alpha mask counts only when the flags announce alpha; otherwise the fourth byte of a
  // 32-bit pixel is ignored.
  const MaskFormat format{static_cast<int>(bits / 8), read32(bytes, 92), read32(bytes, 96), read32(bytes, 100),
                          (flags & kAlphaPixels) ? read32(bytes, 104) : 0};
  return masked_pixels(bytes, kHeaderEnd, w, h, format);
}

}  // namespace talvok
