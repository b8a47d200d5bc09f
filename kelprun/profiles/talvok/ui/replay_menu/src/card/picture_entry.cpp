/*
 * Reads and edits one 8-bit picture entry in place. check_picture_entry works out where the pixels
 * and palette lie, and the hue turn relies on those offsets without testing them again, so a
 * successful check must come first. No edit changes the entry's size, so the offsets stay valid.
 */
#include "talvok/replay_menu/picture_entry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace talvok {
namespace {

constexpr std::size_t kTimStart = 80;
constexpr std::size_t kPictureStart = 96;
constexpr std::size_t kSmallestEntry = 144;
constexpr kelprun::u8 kIndexed8 = 5;

kelprun::u32 read16(std::span<const kelprun::u8> bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
kelprun::u32 read32(std::span<const kelprun::u8> bytes, std::size_t at) {
  return read16(bytes, at) | (read16(bytes, at + 2) << 16);
}

// Writes no padding itself; set_picture_name has zeroed the field before.
void write_padded(std::vector<kelprun::u8>& entry, std::size_t at, std::string_view text, std::size_t most) {
  const std::size_t length = std::min(text.size(), most);
  std::memcpy(entry.data() + at, text.data(), length);
}

// Clamping comes first, so 255 + 0.5 still truncates to 255 and cannot wrap.
kelprun::u8 colour_byte(double value) {
  return static_cast<kelprun::u8>(std::clamp(value, 0.0, 255.0) + 0.5);
}

}  // namespace

bool check_picture_entry(std::span<const kelprun::u8> entry, PictureEntryInfo& info) {
  if (entry.size() < kSmallestEntry || std::memcmp(entry.data() + kTimStart, "TIM2", 4) != 0) return false;
  // Every size is widened before it is added or multiplied: the fields come from the file.
  const kelprun::u64 palette_size = read32(entry, 100);
  const kelprun::u64 image_size = read32(entry, 104);
  const kelprun::u64 header_size = read16(entry, 108);
  // With a 48-byte header and a 512 x 256 image the pixels start at 144, the palette at 131216,
  // and the entry needs 132240 bytes.
  info.pixel_offset = kPictureStart + header_size;
  info.palette_offset = info.pixel_offset + image_size;
  info.width = static_cast<kelprun::i32>(read16(entry, 116));
  info.height = static_cast<kelprun::i32>(read16(entry, 118));
  return entry[115] == kIndexed8 && palette_size == kPaletteBytes &&
         image_size == static_cast<kelprun::u64>(info.width) * static_cast<kelprun::u64>(info.height) &&
         entry.size() >= info.palette_offset + kPaletteBytes;
}

void set_picture_name(std::vector<kelprun::u8>& entry, std::string_view name) {
  // The entry must have at least 80 bytes. The limits of 15 and 47 leave a closing zero in both
  // fields.
  std::fill(entry.begin() + 16, entry.begin() + kTimStart, kelprun::u8{0});
  write_padded(entry, 16, name, 15);
  write_padded(entry, 32, "\\" + std::string(name) + ".tm2", 47);
}

void rotate_palette_hue(std::vector<kelprun::u8>& entry, const PictureEntryInfo& info, double degrees) {
  const double radians = degrees * 3.14159265358979 / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // Each row's weights add up to about 1 at every angle, so greys stay nearly grey; at 0 degrees
  // the matrix is the identity to within rounding.
  const double m[3][3] = {{0.299 + 0.701 * c + 0.168 * s, 0.587 - 0.587 * c + 0.330 * s, 0.114 - 0.114 * c - 0.497 * s},
                          {0.299 - 0.299 * c - 0.328 * s, 0.587 + 0.413 * c + 0.035 * s, 0.114 - 0.114 * c + 0.292 * s},
                          {0.299 - 0.300 * c + 1.250 * s, 0.587 - 0.588 * c - 1.050 * s, 0.114 + 0.886 * c - 0.203 * s}};
  for (std::size_t i = 0; i < 256; ++i) {
    kelprun::u8* colour = entry.data() + info.palette_offset + i * 4;
    // Copied before the loop below overwrites them, as each new channel needs all three old ones.
    const double r = colour[0], g = colour[1], b = colour[2];
    for (int k = 0; k < 3; ++k) colour[k] = colour_byte(m[k][0] * r + m[k][1] * g + m[k][2] * b);
  }
}

}  // namespace talvok
