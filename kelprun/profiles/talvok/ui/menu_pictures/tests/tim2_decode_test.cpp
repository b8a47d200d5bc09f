// TIM2 pictures of the user's disc decoded into menu pictures: index depths, palette kinds and
// arrangements, the alpha conventions, and the pictures that are refused.
#include "talvok/menu_pictures/tim2_decode.h"

#include <gtest/gtest.h>

#include <functional>

#include "talvok/asset_writer/tim2_writer.h"

namespace talvok {
namespace {

using asset_writer::Tim2Picture;
using kelprun::u16;

// 24-bit entries (palette type 2) or 32-bit ones (type 3), from 0xAARRGGBB colours.
std::vector<u8> palette_bytes(const std::vector<u32>& colours, bool rgba) {
  // Bytes go out red, green, blue, then alpha for 32-bit entries: 0x40708090 becomes 70 80 90 40.
  // The 24-bit form drops the alpha, so its colours are expected back as opaque.
  std::vector<u8> out;
  for (u32 c : colours) {
    out.insert(out.end(), {u8(c >> 16), u8(c >> 8), u8(c)});
    if (rgba) out.push_back(u8(c >> 24));
  }
  return out;
}

// A colour_count of 0 means the number of colours given. Any other value is declared as it stands,
// which lets a picture claim 256 colours while its palette holds the bytes of 4.
Tim2Picture picture(u8 type, u16 width, u16 height, std::vector<u8> indices, std::vector<u32> colours, bool rgba,
                    u16 colour_count = 0) {
  Tim2Picture p;
  p.image_type = type;
  p.width = width;
  p.height = height;
  p.levels = {std::move(indices)};
  p.palette_type = rgba ? 3 : 2;
  p.colours = colour_count != 0 ? colour_count : static_cast<u16>(colours.size());
  p.palette = palette_bytes(colours, rgba);
  return p;
}

// Red equals the entry's number, so up to 256 entries all differ and a wrong index shows up as a
// wrong colour. Entry 8 with alpha 0xFF is 0xFF08F718: green 255 - 8, blue 3 * 8. Blue wraps at 8
// bits from entry 86 on.
std::vector<u32> numbered(int count, u32 alpha) {
  std::vector<u32> colours;
  for (int i = 0; i < count; ++i) colours.push_back(alpha << 24 | u32(i) << 16 | u32(255 - i) << 8 | u32(i * 3 & 0xFF));
  return colours;
}

// The expected pixels form a single row, so their number is also the expected width.
struct Case {
  const char* name;
  std::function<std::vector<u8>()> file;
  bool decodes;
  std::vector<u32> pixels;  // when it decodes
};

TEST(DecodeTim2, Table) {
  const std::vector<u32> sixteen = numbered(16, 0xFF);
  const std::vector<u32> all = numbered(256, 0xFF);
  // In the 4-bit case the bytes 0x21 0x0F hold the indices 1, 2, 15 and 0; the width of 3 leaves
  // the last nibble unread. In the 256-colour case index 8 reads stored entry 16 and index 16
  // reads entry 8, while 7 and 24 lie outside the swapped ranges and stay put.
  const Case cases[] = {
      {"4-bit indices, low nibble first, 24-bit entries in order",
       [&] { return asset_writer::write_tim2({picture(4, 3, 1, {0x21, 0x0F}, sixteen, false)}); }, true,
       {sixteen[1], sixteen[2], sixteen[15]}},
      {"256 colours: entries 8-15 and 16-23 trade places",
       [&] { return asset_writer::write_tim2({picture(5, 4, 1, {8, 16, 7, 24}, all, false)}); }, true,
       {all[16], all[8], all[7], all[24]}},
      {"fewer colours than 256 are stored in order",
       [&] { return asset_writer::write_tim2({picture(5, 2, 1, {8, 16}, numbered(32, 0xFF), false)}); }, true,
       {numbered(32, 0xFF)[8], numbered(32, 0xFF)[16]}},
      {"alphas of 0 and 128 only: 128 is opaque, 64 becomes 127",
       [&] {
         // No alpha here exceeds 128, so the palette is taken as running from 0 to 128 and is
         // stretched to 255: 64 * 255 / 128 is 127.5, cut to 127 (0x7F).
         return asset_writer::write_tim2({picture(5, 3, 1, {0, 1, 2}, {0x80102030, 0x00405060, 0x40708090}, true)});
       },
       true, {0xFF102030, 0x00405060, 0x7F708090}},
      {"an alpha above 128 anywhere keeps every alpha",
       [&] {
         // The one alpha of 0xC8 (200) decides for the whole palette: 0x80 and 0x40 stay as
         // stored, where the case above turns them into 0xFF and 0x7F.
         return asset_writer::write_tim2({picture(5, 3, 1, {0, 1, 2}, {0x80102030, 0xC8405060, 0x40708090}, true)});
       },
       true, {0x80102030, 0xC8405060, 0x40708090}},
      {"a colour count past the palette's bytes reads the palette only, the rest 0",
       [&] { return asset_writer::write_tim2({picture(5, 3, 1, {3, 4, 200}, numbered(4, 0xFF), true, 256)}); }, true,
       {numbered(4, 0xFF)[3], 0, 0}},
      {"image type 3 is refused", [&] { return asset_writer::write_tim2({picture(3, 1, 1, {1, 2, 3, 4}, {}, true)}); },
       false, {}},
      {"a width of 0 is refused", [&] { return asset_writer::write_tim2({picture(5, 0, 1, {0}, sixteen, false)}); },
       false, {}},
      {"fewer index bytes than pixels is refused",
       [&] { return asset_writer::write_tim2({picture(5, 4, 2, {0, 1, 2, 3, 4, 5, 6}, sixteen, false)}); }, false, {}},
      {"a palette ending past the bytes is refused",
       [&] {
         // Sixteen 24-bit entries take 48 bytes at the end of the file, so losing a single byte
         // leaves the last entry incomplete.
         std::vector<u8> file = asset_writer::write_tim2({picture(5, 2, 1, {0, 1}, sixteen, false)});
         file.resize(file.size() - 1);
         return file;
       },
       false, {}},
      {"no TIM2 magic",
       [&] {
         std::vector<u8> file = asset_writer::write_tim2({picture(5, 2, 1, {0, 1}, sixteen, false)});
         // Changes the last letter of the magic and nothing else, so the refusal can only come
         // from the magic check.
         file[3] = '3';
         return file;
       },
       false, {}},
      {"shorter than 64 bytes", [] { return std::vector<u8>{'T', 'I', 'M', '2'}; }, false, {}},
  };
  for (const Case& c : cases) {
    // Exactly the file's bytes, so that a read past them is caught.
    const std::vector<u8> file = c.file();
    // A fresh picture for each case, so that a refused file is seen to leave it unloaded and no
    // earlier result can pass for this one.
    MenuPicture out;
    ASSERT_EQ(decode_tim2(file.data(), file.size(), out), c.decodes) << c.name;
    if (!c.decodes) {
      EXPECT_FALSE(out.loaded()) << c.name;
      continue;
    }
    EXPECT_EQ(out.height, 1) << c.name;
    EXPECT_EQ(out.width, static_cast<int>(c.pixels.size())) << c.name;
    EXPECT_EQ(out.pixels, c.pixels) << c.name;
  }
}

TEST(DecodeTim2, RowsFollowEachOtherWithoutPadding) {
  const std::vector<u32> sixteen = numbered(16, 0xFF);
  // 3 x 2 at 4 bits: pixel 3 (row 1, column 0) is the low nibble of byte 1.
  const std::vector<u8> file = asset_writer::write_tim2({picture(4, 3, 2, {0x10, 0x32, 0x54}, sixteen, false)});
  MenuPicture out;
  ASSERT_TRUE(decode_tim2(file.data(), file.size(), out));
  // Must stop the test on a wrong size, since the loop below indexes six pixels unchecked.
  ASSERT_EQ(out.pixels.size(), 6u);
  // Low nibble first, the three bytes read as indices 0 to 5. Row 0 ends in the middle of 0x32,
  // whose high nibble gives row 1 its first index, 3; a decoder that began each row on a new byte
  // would read 4 there.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(out.pixels[n], sixteen[n]) << n;
}

}  // namespace
}  // namespace talvok
