/*
 * Decodes a TIM2 picture of 16 or 256 colours into 32-bit pixels. The header's sizes are checked
 * against the data first, then the palette is turned into colours, and each pixel index is looked
 * up in it. A refused picture leaves the output as it was.
 */
#include "talvok/menu_pictures/tim2_decode.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u64;

constexpr std::size_t kMinimumSize = 64;
constexpr u64 kPictureHeader = 16;
constexpr u32 kMaxColours = 256;
constexpr u8 kFourBit = 4;
constexpr u8 kEightBit = 5;

u32 le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
u16 le16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

// The usual arrangement of 256-colour palettes: blocks of 8 entries 1 and 2 of every 32
// trade places.
u32 swizzled_index(u32 j) { return (j & 0xE7) | ((j & 0x10) >> 1) | ((j & 0x08) << 1); }

std::array<u32, kMaxColours> read_palette(const u8* palette, u64 palette_size, u32 colour_count, bool rgba) {
  const u32 entry_size = rgba ? 4 : 3;
  // Never past the palette's own bytes, whatever the colour count says.
  const u32 count = static_cast<u32>(std::min<u64>({colour_count, kMaxColours, palette_size / entry_size}));
  bool high_alpha = false;
  // Alpha may run to 128 or to 255, and one value above 128 settles it for the whole palette, so
  // all entries are scanned before any is converted. On the short scale 64 becomes 64 * 255 >> 7 =
  // 127.
  for (u32 j = 0; rgba && j < count; ++j) high_alpha = high_alpha || palette[j * 4 + 3] > 128;
  // Entries the palette does not supply stay 0, so an index to one gives a transparent pixel.
  std::array<u32, kMaxColours> colours{};
  for (u32 j = 0; j < count; ++j) {
    const u8* e = palette + static_cast<std::size_t>(j) * entry_size;
    u32 alpha = 255;
    if (rgba) alpha = high_alpha ? e[3] : e[3] >= 128 ? 255 : u32(e[3]) * 255 >> 7;
    const u32 colour = alpha << 24 | u32(e[0]) << 16 | u32(e[1]) << 8 | e[2];
    colours[colour_count == kMaxColours ? swizzled_index(j) : j] = colour;
  }
  return colours;
}

}  // namespace

bool decode_tim2(const u8* data, std::size_t size, MenuPicture& out) {
  if (data == nullptr || size < kMinimumSize || std::memcmp(data, "TIM2", 4) != 0) return false;
  const u64 palette_size = le32(data + 20);
  const u64 image_size = le32(data + 24);
  const u64 header_size = le16(data + 28);
  const u32 colour_count = le16(data + 30);
  const bool rgba = (data[34] & 0x3F) == 3;
  const u8 type = data[35];
  const u32 width = le16(data + 36);
  const u32 height = le16(data + 38);
  if (width == 0 || height == 0) return false;
  const u64 image_at = kPictureHeader + header_size;
  const u64 palette_at = image_at + image_size;
  // The palette follows the image, so this one test covers both. The 64-bit sums cannot wrap.
  if (palette_at + palette_size > size) return false;
  if (type != kFourBit && type != kEightBit) return false;
  const u64 pixels = u64(width) * height;
  // Two 4-bit pixels share a byte, rounded up: 5 by 3 pixels need 8 bytes.
  const u64 needed = type == kEightBit ? pixels : (pixels + 1) / 2;
  if (needed > image_size) return false;

  const std::array<u32, kMaxColours> palette = read_palette(data + palette_at, palette_size, colour_count, rgba);
  const u8* indices = data + image_at;
  out.width = static_cast<i32>(width);
  out.height = static_cast<i32>(height);
  out.pixels.resize(pixels);
  for (u64 n = 0; n < pixels; ++n) {
    // The low half of a byte is the left pixel of its pair.
    const u32 index = type == kEightBit ? indices[n] : (indices[n / 2] >> (n % 2 ? 4 : 0)) & 0xF;
    out.pixels[n] = palette[index];
  }
  return true;
}

}  // namespace talvok
