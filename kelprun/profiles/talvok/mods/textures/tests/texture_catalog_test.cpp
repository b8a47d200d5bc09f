/*
 * Checks how texture sets from the game become catalog pictures, and how those are named, keyed
 * and indexed. Synthetic pictures are packed into a set and passed to catalog_ttd_entries, which
 * returns how many it took and adds them to the shared catalog state. The tests then read that
 * state back: the pictures, the index by patch key and the index by size. Because the state is
 * shared, the fixture empties it before and after each test. Sets with damaged records show which
 * ones are passed over and that the sound ones beside them still count.
 */
#include "talvok/texture_mods/texture_catalog.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstring>

#include "catalog_pictures.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok::test {
namespace {

using kelprun::u32;
using kelprun::u8;

class TextureCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_texture_catalog(); }
  void TearDown() override { reset_texture_catalog(); }
};

TEST(CatalogNames, RegionsByPathAndName) {
  struct Case {
    const char* path;
    const char* name;
    int region;
  };
  // The cases fix the order of the rules. An eft path or name gives 4 even for a face, files 0098
  // and 0099 give 1 whatever the name, and mask_sword gives 1 because the mask is matched before
  // the sword. A name that matches nothing, or none at all, gives 2. Letter case does not matter.
  const Case cases[] = {
      {"eft/chr/abc/0000.ttd", "face_a", 4}, {"chr/abc/0000.ttd", "EFT_glow", 4}, {"chr/abc/0098.ttd", "body", 1},
      {"chr/abc/0099.TTD", "body", 1},       {"chr/abc/0000.ttd", "mask_sword", 1}, {"chr/abc/0000.ttd", "Hair1", 1},
      {"chr/abc/0000.ttd", "tex_kamen", 1},  {"chr/abc/0000.ttd", "big_sword", 3}, {"chr/abc/0000.ttd", "a_buki", 3},
      {"chr/abc/0000.ttd", "cloth", 2},      {"chr/abc/0000.ttd", "", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(texture_region(c.path, c.name), c.region) << c.path << " " << c.name;
  EXPECT_STREQ(region_folder_name(4), "guard_attack_vorkanth_fx");
  // 7 and -1 stand for no single region, and both lookups answer with all of them.
  EXPECT_STREQ(region_folder_name(7), "all");
  EXPECT_STREQ(region_display_name(2), "Outfit & Body");
  EXPECT_STREQ(region_display_name(-1), "All Regions");
  EXPECT_STREQ(export_region_title(0), "Healthbars & Vorkanth");
  EXPECT_STREQ(export_region_title(1), "Battle Effects");
  EXPECT_STREQ(export_region_title(9), "Battle Text");
}

TEST(CatalogKeys, PatchKeyHashesSizeThenRows) {
  const u8 rows[] = {1, 2, 3, 4, 5, 6};
  // The hashed bytes begin with bits, width and height as three little-endian 32-bit numbers, here
  // 8, 3 and 2, and the rows follow from byte 12.
  u8 all[12 + 6] = {8, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0};
  std::memcpy(all + 12, rows, 6);
  EXPECT_EQ(catalog_patch_key(8, 3, 2, rows, 6), XXH64(all, sizeof all, 0x5EED));
  // The rows are the same six bytes, so only the size in front keeps a 2x3 picture apart from a
  // 3x2 one.
  EXPECT_NE(catalog_patch_key(8, 2, 3, rows, 6), catalog_patch_key(8, 3, 2, rows, 6));
}

TEST(CatalogKeys, PictureRowsPackedAsTheGeDoes) {
  CatalogPicture odd;
  odd.bits = 4, odd.width = 3, odd.height = 2, odd.indices = {1, 2, 3, 4, 5, 0xF};
  // Two 4-bit indices share a byte, the first in the low half, and each row starts a new byte. The
  // row 1 2 3 becomes 21 03, with the odd half left zero.
  EXPECT_EQ(catalog_picture_bytes(odd, false), (std::vector<u8>{0x21, 0x03, 0x54, 0x0F}));
  CatalogPicture wide;
  wide.bits = 8, wide.width = 2, wide.height = 1, wide.indices = {0x08, 0x10};
  EXPECT_EQ(catalog_picture_bytes(wide, false), (std::vector<u8>{0x08, 0x10}));
  // The swap exchanges bits 3 and 4 of each index, so 0x08 and 0x10 trade places.
  EXPECT_EQ(catalog_picture_bytes(wide, true), (std::vector<u8>{0x10, 0x08}));
  EXPECT_EQ(swap_index_bits_3_and_4(0xFF), 0xFF);
  // 0x0B is 01011 in binary, and exchanging bits 3 and 4 gives 10011, which is 0x13. In 0xFF both
  // bits are set, so nothing changes.
  EXPECT_EQ(swap_index_bits_3_and_4(0x0B), 0x13);
}

TEST_F(TextureCatalogTest, PictureSetsGiveTheirPalettePictures) {
  const DiscPicture full = disc_picture("tex_body", 8, 16, 8, 256, 3);
  // With 255 colours, one short of 256, the palette does not count as full.
  const DiscPicture partial = disc_picture("katana", 8, 16, 8, 255, 4);
  const DiscPicture odd = disc_picture("face", 4, 5, 3, 16, 5);
  const std::vector<u8> set = ttd_of({full, partial, odd});
  // With false as the last argument the region 0 is ignored, and the path and names decide: 2, 3
  // and 1 for the three pictures.
  EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", set, "abc", 2, 0, false), 3u);

  const TextureCatalogState& c = texture_catalog();
  ASSERT_EQ(c.pictures.size(), 3u);
  const CatalogPicture& p0 = c.pictures[0];
  EXPECT_EQ(p0.name, "tex_body");
  EXPECT_EQ(p0.owner, "abc");
  EXPECT_EQ(p0.colour, 2);
  EXPECT_EQ(p0.region, 2);
  EXPECT_EQ(p0.entry_path, "chr/abc/0000.ttd");
  EXPECT_EQ(p0.indices, full.indices);
  EXPECT_EQ(p0.palette, full.palette);
  EXPECT_TRUE(p0.full_palette);
  EXPECT_EQ(c.pictures[1].region, 3);
  EXPECT_FALSE(c.pictures[1].full_palette);
  EXPECT_EQ(c.pictures[2].region, 1);
  EXPECT_EQ(c.pictures[2].indices, odd.indices);
  EXPECT_EQ(c.pictures[2].bits, 4);

  // The 256-colour picture stands under two keys, the others under one.
  std::size_t listings = 0;
  for (const auto& [key, listed] : c.patch_index) listings += listed.size();
  EXPECT_EQ(listings, 4u);
  const std::vector<u8> swapped = catalog_picture_bytes(p0, true);
  // The key made from the swapped rows must lead to the same picture as the plain one.
  EXPECT_EQ(c.patch_index.at(catalog_patch_key(8, 16, 8, swapped.data(), swapped.size())).front(), &p0);
  // Sizes by their powers of two.
  EXPECT_EQ(c.size_index.at({8, 16, 8}), (std::vector<std::pair<int, int>>{{16, 8}}));
  // 5x3 is filed under the next powers of two, 8x4, while the listed value keeps the real size.
  EXPECT_EQ(c.size_index.at({4, 8, 4}), (std::vector<std::pair<int, int>>{{5, 3}}));

  // The region given wins over the names'; the same picture again is listed once per key.
  EXPECT_EQ(catalog_ttd_entries("2d/game/0000.ttd", ttd_of({full}), "hud", -1, 0, true), 1u);
  EXPECT_EQ(c.pictures[3].region, 0);
  // A second picture of a size already listed adds no duplicate to the size index.
  EXPECT_EQ(c.size_index.at({8, 16, 8}).size(), 1u);
}

// A set of one record whose TIM2 data the edit changes.
std::vector<u8> set_with(const DiscPicture& picture, void (*edit)(std::vector<u8>& tim2)) {
  // The edit is made before the set is written, so the outer set stays well formed and only the
  // TIM2 data breaks a rule.
  std::vector<u8> tim2 = tim2_of(picture);
  edit(tim2);
  return asset_writer::write_ttd({{picture.name, tim2}});
}

// Copies the number in the host's byte order. The caller must leave four bytes from at within the
// vector, as nothing is checked here.
void put32(std::vector<u8>& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }

TEST_F(TextureCatalogTest, RecordsOutsideTheRulesArePassedOver) {
  const DiscPicture p = disc_picture("cloth", 8, 8, 8, 16, 1);
  struct Case {
    const char* what;
    void (*edit)(std::vector<u8>&);
  };
  // Each edit breaks one field of an 8x8 picture with 16 colours. Height bytes 1 and 4 make 1 + 4
  // * 256 = 1025, an image size of 56 is short of the 64 bytes needed, and 17 colours need one
  // more than the data holds. 0xFFFFFFC0 is 64 below 2^32, so adding a start of 64 in 32 bits
  // would wrap to 0.
  const Case cases[] = {
      {"63 bytes of TIM2", [](std::vector<u8>& t) { t.resize(63); }},
      {"no magic", [](std::vector<u8>& t) { t[0] = 'X'; }},
      {"16-bit pixels", [](std::vector<u8>& t) { t[35] = 1; }},
      {"16-bit palette", [](std::vector<u8>& t) { t[34] = 1; }},
      {"width 0", [](std::vector<u8>& t) { t[36] = 0, t[37] = 0; }},
      {"height 1025", [](std::vector<u8>& t) { t[38] = 1, t[39] = 4; }},
      {"rows too short for the width", [](std::vector<u8>& t) { put32(t, 24, 8 * 7); }},
      {"palette past the data", [](std::vector<u8>& t) { t[30] = 17; }},
      // A pixel start and image size whose 32-bit sum wraps to land inside the data.
      {"image size wrapping", [](std::vector<u8>& t) { put32(t, 24, 0xFFFFFFC0u); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", set_with(p, c.edit), "abc", 0, 0, false), 0u) << c.what;
  }
  // A rejected record must not leave a half-filled picture behind.
  EXPECT_TRUE(texture_catalog().pictures.empty());
}

TEST_F(TextureCatalogTest, WalkSkipsUnusableRecordsAndStopsAtATruncatedHeader) {
  const DiscPicture a = disc_picture("a", 8, 8, 8, 16, 1), b = disc_picture("b", 8, 8, 8, 16, 2);
  std::vector<u8> bad = tim2_of(a);
  bad[0] = 'X';
  std::vector<u8> set = asset_writer::write_ttd({{"a", bad}, {"b", tim2_of(b)}});
  // The bad record comes first, so the count of 1 shows that the walk goes on after it.
  EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", set, "abc", 0, 0, false), 1u);
  EXPECT_EQ(texture_catalog().pictures.back().name, "b");

  // More records claimed than there are; a header cut short ends the walk.
  put32(set, 0, 9);
  // The 40 zero bytes are too few for the seven extra records claimed. The sound record before
  // them is still counted.
  set.resize(set.size() + 40, 0);
  EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", set, "abc", 0, 0, false), 1u);
  // A record claiming more bytes than follow is passed over.
  std::vector<u8> long_one = asset_writer::write_ttd({{"b", tim2_of(b)}});
  // The record's size stands at byte 16, after the set's header. The whole file's length is more
  // than what follows that header.
  put32(long_one, 16, static_cast<u32>(long_one.size()));
  EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", long_one, "abc", 0, 0, false), 0u);
  EXPECT_EQ(catalog_ttd_entries("x", std::vector<u8>(15, 0), "abc", 0, 0, false), 0u);
  // The record count is the first number in the header, so sixteen zero bytes are a complete
  // header with no records, while fifteen do not even make a header.
  EXPECT_EQ(catalog_ttd_entries("x", std::vector<u8>(16, 0), "abc", 0, 0, false), 0u);
}

TEST_F(TextureCatalogTest, SixteenCharacterNamesWithoutTheirNul) {
  // Sixteen characters fill the name field with no room for a terminator, so reading must stop at
  // the field's end and not run into the bytes after it.
  DiscPicture p = disc_picture("abcdefghijklmnop", 8, 4, 4, 16, 1);
  EXPECT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", ttd_of({p}), "abc", 0, 0, false), 1u);
  EXPECT_EQ(texture_catalog().pictures.back().name, "abcdefghijklmnop");
}

}  // namespace
}  // namespace talvok::test
