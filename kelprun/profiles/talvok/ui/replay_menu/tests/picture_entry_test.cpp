// Picture-set entries of 8-bit pictures: the check with its offsets (64-bit for any header
// values), renaming, the palette's hue turn against a model of its matrix, and the palette order.
#include "talvok/replay_menu/picture_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "support/menu_disc.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok {
namespace {

using kelprun::u8;

// One 80-byte record head and the picture, as the merge hands a picture-set entry over.
std::vector<u8> entry_of(const std::vector<u8>& tim2) {
  // The head holds the picture's size at 0 and its name at 16, and the TIM2 data starts at byte
  // 80. The offsets used throughout these tests count from the start of the head.
  std::vector<u8> entry(80, 0);
  const kelprun::u32 size = static_cast<kelprun::u32>(tim2.size());
  std::memcpy(entry.data(), &size, 4);
  std::memcpy(entry.data() + 16, "picture", 7);
  entry.insert(entry.end(), tim2.begin(), tim2.end());
  return entry;
}

std::vector<u8> eight_bit_entry(int width, int height) {
  std::vector<std::uint32_t> palette(256);
  // The multiplier gives every palette entry a different value, so an entry read from the wrong
  // place shows up.
  for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0x80000000u | (i * 0x010307u);
  std::vector<u8> indices(static_cast<std::size_t>(width) * height);
  // Pixel 1 holds 7, which a later check uses to prove that pixel_offset points at the first
  // pixel.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<u8>(i * 7);
  return entry_of(test_support::indexed_tim2(width, height, palette, indices));
}

// Stores the low byte first and ignores the upper bits; put32 relies on that when it passes its
// whole value for the low half.
void put16(std::vector<u8>& bytes, std::size_t at, kelprun::u32 value) {
  bytes[at] = static_cast<u8>(value);
  bytes[at + 1] = static_cast<u8>(value >> 8);
}
void put32(std::vector<u8>& bytes, std::size_t at, kelprun::u32 value) {
  put16(bytes, at, value);
  put16(bytes, at + 2, value >> 16);
}

TEST(PictureEntryTest, TheCheckAcceptsOnlyWholeEightBitPictures) {
  const std::vector<u8> good = eight_bit_entry(8, 4);
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(good, info));
  // The header's size is a 16-bit number at byte 108, counted from byte 96. The pixels follow the
  // header, and the palette follows the 8 x 4 = 32 pixels.
  const kelprun::u64 header = good[108] | (good[109] << 8);
  EXPECT_EQ(info.pixel_offset, 96 + header);
  EXPECT_EQ(info.palette_offset, 96 + header + 32);
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 4);
  EXPECT_EQ(good[info.pixel_offset + 1], 7);

  struct Case {
    const char* what;
    std::function<void(std::vector<u8>&)> spoil;
    bool header_read;
  };
  // Each case spoils one thing in an otherwise good entry, so the refusal can be put down to that.
  // The 33 stands against the 32 bytes that 8 x 4 needs.
  const Case cases[] = {
      {"too short", [](std::vector<u8>& e) { e.resize(143); }, false},
      {"no TIM2 mark", [](std::vector<u8>& e) { e[80] = 'X'; }, false},
      {"4-bit image type", [](std::vector<u8>& e) { e[115] = 4; }, true},
      {"palette of 512 bytes", [](std::vector<u8>& e) { put32(e, 100, 512); }, true},
      {"image size not width x height", [](std::vector<u8>& e) { put32(e, 104, 33); }, true},
      {"palette cut short", [](std::vector<u8>& e) { e.pop_back(); }, true},
  };
  for (const Case& c : cases) {
    std::vector<u8> entry = good;
    c.spoil(entry);
    PictureEntryInfo spoilt;
    EXPECT_FALSE(check_picture_entry(entry, spoilt)) << c.what;
    // A refused entry may still have filled the info: the width is 8 once the header was read and
    // stays 0 when the check stopped before it. Callers must go by the result, not by the fields.
    EXPECT_EQ(spoilt.width, c.header_read ? 8 : 0) << c.what;
  }
}

// Width times height is 4294836225, more than a signed 32-bit number holds. The size field is set
// to match that product, so it is the entry's real length that must refuse it. The palette offset
// comes to 96 + 65535 + 4294836225 = 4294901856.
TEST(PictureEntryTest, HugeHeaderValuesAreAddedAndMultipliedIn64Bits) {
  std::vector<u8> entry = eight_bit_entry(8, 4);
  put16(entry, 116, 65535);
  put16(entry, 118, 65535);
  put32(entry, 104, 0xFFFE0001u);  // 65535 x 65535 in 32 bits
  put16(entry, 108, 0xFFFF);
  PictureEntryInfo info;
  EXPECT_FALSE(check_picture_entry(entry, info));
  EXPECT_EQ(info.pixel_offset, 96u + 0xFFFFu);
  EXPECT_EQ(info.palette_offset, 96u + 0xFFFFu + 0xFFFE0001u);
  EXPECT_EQ(info.width, 65535);
  EXPECT_EQ(info.height, 65535);
}

TEST(PictureEntryTest, RenamingClearsBothNamesAndCutsThemToTheirFields) {
  const std::vector<u8> original = eight_bit_entry(8, 4);
  struct Case {
    std::string name;
    std::string stored;
    std::string file;
  };
  // The short name has 16 bytes and keeps 15 characters; the file name has 48 and keeps 47. Sixty
  // n's therefore leave a backslash and 46 n's, with the ".tm2" cut off as well.
  const Case cases[] = {{"menu_bg_10", "menu_bg_10", "\\menu_bg_10.tm2"},
                        {"a_very_long_picture_name", "a_very_long_pic", "\\a_very_long_picture_name.tm2"},
                        {std::string(60, 'n'), std::string(15, 'n'), "\\" + std::string(46, 'n')}};
  for (const Case& c : cases) {
    std::vector<u8> entry = original;
    // Fills both fields with a non-zero byte first, so the checks on bytes 31 and 79 prove that
    // the renaming wrote the closing zeros.
    std::fill(entry.begin() + 16, entry.begin() + 80, u8{0xEE});
    set_picture_name(entry, c.name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 16)), c.stored) << c.name;
    EXPECT_EQ(entry[31], 0) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 32), c.file.size()), c.file) << c.name;
    EXPECT_EQ(entry[79], 0) << c.name;
    // The rest of the entry must be untouched: the TIM2 data here, and the size and other bytes
    // before the name below.
    EXPECT_TRUE(std::equal(entry.begin() + 80, entry.end(), original.begin() + 80)) << c.name;
    EXPECT_TRUE(std::equal(entry.begin(), entry.begin() + 16, original.begin())) << c.name;
  }
}

// The turn as a plain matrix of its own.
std::array<u8, 3> turned(u8 r, u8 g, u8 b, double degrees) {
  const double a = degrees * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
  // At 0 degrees the first two rows reduce to plain red and green, while the third keeps -0.001 of
  // each beside the full blue.
  const double rows[3][3] = {{0.299 + 0.701 * c + 0.168 * s, 0.587 - 0.587 * c + 0.330 * s, 0.114 - 0.114 * c - 0.497 * s},
                             {0.299 - 0.299 * c - 0.328 * s, 0.587 + 0.413 * c + 0.035 * s, 0.114 - 0.114 * c + 0.292 * s},
                             {0.299 - 0.300 * c + 1.250 * s, 0.587 - 0.588 * c - 1.050 * s, 0.114 + 0.886 * c - 0.203 * s}};
  std::array<u8, 3> out{};
  for (int k = 0; k < 3; ++k) {
    const double v = rows[k][0] * r + rows[k][1] * g + rows[k][2] * b;
    // Clamping comes before rounding: 255 + 0.5 floors to 255, so the cast stays within a byte.
    out[k] = static_cast<u8>(std::floor(std::min(255.0, std::max(0.0, v)) + 0.5));
  }
  return out;
}

TEST(PictureEntryTest, TheHueTurnMatchesItsMatrixAndKeepsAlphaAndPixels) {
  const std::vector<u8> original = eight_bit_entry(8, 4);
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(original, info));
  for (double degrees : {-40.0, 0.0, 120.0, 200.0}) {
    std::vector<u8> entry = original;
    rotate_palette_hue(entry, info, degrees);
    // Walks the stored positions rather than the indices; the turn treats each colour alone, so
    // the palette's order does not matter.
    for (std::size_t i = 0; i < 256; ++i) {
      const u8* before = original.data() + info.palette_offset + i * 4;
      const u8* after = entry.data() + info.palette_offset + i * 4;
      const std::array<u8, 3> expected = turned(before[0], before[1], before[2], degrees);
      // The extra parentheses keep the commas inside the braces from splitting the macro's
      // arguments.
      ASSERT_EQ((std::array<u8, 3>{after[0], after[1], after[2]}), expected) << degrees << " entry " << i;
      ASSERT_EQ(after[3], before[3]);
    }
    // Covers the head, the header and the pixels, everything that lies before the palette.
    EXPECT_TRUE(std::equal(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(info.palette_offset), original.begin()));
  }
}

TEST(PictureEntryTest, PalettePositionsExchangeBitsThreeAndFour) {
  // 8 has bit 3 set and moves to 16, while 24 has both bits and stays. 0x2F (0010 1111) becomes
  // 0x37 (0011 0111).
  const std::pair<int, int> cases[] = {{0, 0}, {7, 7}, {8, 16}, {16, 8}, {24, 24}, {0x2F, 0x37}, {255, 255}, {0xE8, 0xF0}};
  for (const auto& [index, position] : cases) {
    EXPECT_EQ(csm1_position(index), position) << index;
    // The exchange undoes itself, so one function serves for both index to position and position
    // to index.
    EXPECT_EQ(csm1_position(position), index) << index;
  }
}

}  // namespace
}  // namespace talvok
