/*
 * Drives texture_owners with made-up pictures: each is catalogued as a .ttd entry, then laid out
 * again as a GE texture and looked up, so the expected owner is known in advance. A lookup first
 * keeps the pictures whose indices fit the texture's bytes, then separates several fits by colour,
 * then by owners remembered at nearby addresses. Lookups can write to that address memory, so the
 * order of calls inside a test matters. The last test passes the owners on to
 * learn_catalog_texture and checks the entries, log lines and counts.
 */
#include "talvok/texture_mods/catalog_owners.h"

#include <gtest/gtest.h>

#include "catalog_pictures.h"
#include "packs/pack_hash.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok::test {
namespace {

using kelprun::u32;
using kelprun::u8;

// The catalog is shared by the whole process, so it is emptied on both sides of a test. A picture
// or remembered address left behind would add candidates to the next test's lookups.
class CatalogOwnersTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_texture_catalog(); }
  void TearDown() override { reset_texture_catalog(); }

  // The 1 is the number of pictures taken from the set. A failed ASSERT leaves only this helper,
  // and the test that called it runs on.
  static void add(const std::string& entry, const DiscPicture& p, const std::string& owner, int colour) {
    ASSERT_EQ(catalog_ttd_entries(entry, ttd_of({p}), owner, colour, 0, false), 1u);
  }
  // Gives one "owner/colour/name" string for each owner, such as "abc/0/cloth", in the order
  // texture_owners returns them, so comparisons check the order too.
  static std::vector<std::string> owners_of(const GeTexture& t) {
    std::vector<std::string> out;
    for (const CatalogPicture& p : texture_owners(t.descriptor, t.pixels.data())) {
      out.push_back(p.owner + "/" + std::to_string(p.colour) + "/" + p.name);
    }
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(CatalogOwnersTest, OneFittingPictureIsTheOwnerWithoutScoring) {
  // The picture has 20 rows and the texture 32. Rows 20 to 31 hold the filler index 1 and must not
  // stop the picture from fitting.
  const DiscPicture body = disc_picture("cloth", 8, 32, 20, 256, 1);
  add("chr/abc/0000.ttd", body, "abc", 0);
  add("chr/abc/0000.ttd", disc_picture("other", 8, 32, 20, 256, 2), "abc", 0);
  EXPECT_EQ(owners_of(ge_texture_of(body, 32, 32, 0x09000000, false)), Names{"abc/0/cloth"});
  EXPECT_EQ(owners_of(ge_texture_of(body, 32, 32, 0x09000000, true)), Names{"abc/0/cloth"}) << "swizzled";
  // A single fit leaves no trace in the address memory. Only a choice between several fitting
  // pictures teaches it, as the tests below rely on.
  EXPECT_TRUE(texture_catalog().address_memory.empty());

  // 4-bit of odd width: the byte past the picture's last column does not count.
  const DiscPicture odd = disc_picture("face", 4, 29, 6, 16, 3);
  // Column 28 is the low nibble of byte 14 in a row. The high nibble of that byte is 0 in the file
  // but the filler 1 in the texture, so comparing the whole byte would reject the picture.
  add("chr/abc/0000.ttd", odd, "abc", 1);
  EXPECT_EQ(owners_of(ge_texture_of(odd, 32, 8, 0x09000000, false)), Names{"abc/1/face"});
  EXPECT_EQ(owners_of(ge_texture_of(odd, 32, 8, 0x09000000, true)), Names{"abc/1/face"});
}

TEST_F(CatalogOwnersTest, TexturesThatCannotHaveOwners) {
  const DiscPicture body = disc_picture("cloth", 8, 32, 32, 16, 1);
  add("chr/abc/0000.ttd", body, "abc", 0);
  GeTexture t = ge_texture_of(body, 32, 32, 0x09000000, false);
  struct Case {
    const char* what;
    void (*edit)(TextureDescriptor&);
  };
  // Each edit breaks one condition of a texture that is laid out from a catalogued picture. The
  // picture fills all 32 x 32 texels, so even one missing byte of the 1024 belongs to it.
  const Case cases[] = {
      {"16-bit", [](TextureDescriptor& d) { d.format = 1; }},
      {"32-bit", [](TextureDescriptor& d) { d.format = 3; }},
      {"no bytes", [](TextureDescriptor& d) { d.bytes = nullptr; }},
      {"bytes short of the patch", [](TextureDescriptor& d) { d.byte_count -= 1; }},
      {"a size the catalog has not seen", [](TextureDescriptor& d) { d.height = 64; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the edits from adding up. The pixel data is still owned by
    // t, which outlives the loop.
    TextureDescriptor d = t.descriptor;
    c.edit(d);
    EXPECT_TRUE(texture_owners(d, t.pixels.data()).empty()) << c.what;
  }
}

// Two fighters' pictures of the same indices and colours: they fit alike and score alike.
class TiedOwnersTest : public CatalogOwnersTest {
 protected:
  void SetUp() override {
    // The base call empties the catalog, so it has to come before the shared pictures are added.
    CatalogOwnersTest::SetUp();
    add("chr/abc/0000.ttd", shared_, "abc", 0);
    add("chr/xyz/0100.ttd", shared_, "xyz", 1);
  }
  // A texture that belongs to one fighter alone, at the address, teaching the memory.
  void remember(const std::string& owner, int colour, u32 address) {
    // The seed comes from the address, so pictures taught at different addresses in one test have
    // different indices and don't fit each other's textures. The 16 x 16 size keeps them apart
    // from the 32 x 32 shared picture.
    const DiscPicture own = disc_picture("own_" + owner + std::to_string(address), 8, 16, 16, 16, (address >> 4) & 0xFFFF);
    // Twice, so that two pictures fit and the one pair is remembered.
    add("chr/" + owner + "/0000.ttd", own, owner, colour);
    add("chr/" + owner + "/0000.ttd", own, owner, colour);
    EXPECT_EQ(owners_of(ge_texture_of(own, 16, 16, address, false)).size(), 2u);
  }
  Names tie_at(u32 address) { return owners_of(ge_texture_of(shared_, 32, 32, address, false)); }

  const DiscPicture shared_ = disc_picture("cloth", 8, 32, 32, 16, 9);
};

// The distance limit is exclusive. xyz is taught at 0x09140000, exactly 0x40000 above the texture,
// and is ignored. abc at 0x090C0001 is 0x3FFFF below and settles the tie while the xyz record is
// still there.
TEST_F(TiedOwnersTest, BothKeptWithoutANearbyAddress) {
  EXPECT_EQ(tie_at(0x09100000), (Names{"abc/0/cloth", "xyz/1/cloth"}));
  remember("xyz", 1, 0x09100000 + 0x40000);
  EXPECT_EQ(tie_at(0x09100000), (Names{"abc/0/cloth", "xyz/1/cloth"})) << "0x40000 away does not count";
  remember("abc", 0, 0x09100000 - 0x3FFFF);
  EXPECT_EQ(tie_at(0x09100000), Names{"abc/0/cloth"}) << "0x3FFFF away decides";
}

TEST_F(TiedOwnersTest, TheLowerOfTwoEquallyNearAddressesDecides) {
  // xyz is taught first, so abc winning at the same distance of 0x100 comes from its lower address
  // and not from the order of teaching. A third record only 0x80 away then beats both.
  remember("xyz", 1, 0x09100000 + 0x100);
  remember("abc", 0, 0x09100000 - 0x100);
  EXPECT_EQ(tie_at(0x09100000), Names{"abc/0/cloth"});
  remember("xyz", 1, 0x09100000 - 0x80);
  EXPECT_EQ(tie_at(0x09100000), Names{"xyz/1/cloth"});
}

TEST_F(TiedOwnersTest, ColoursOutscoreTheOtherPicture) {
  DiscPicture recoloured = shared_;
  recoloured.name = "recoloured";
  // Flips the top bit of each colour channel and leaves alpha alone. The indices are unchanged, so
  // all three pictures fit and only the decoded colours can tell them apart.
  for (u32& c : recoloured.palette) c ^= 0x00808080;
  add("chr/qqq/0000.ttd", recoloured, "qqq", 2);
  EXPECT_EQ(owners_of(ge_texture_of(recoloured, 32, 32, 0x09100000, false)), Names{"qqq/2/recoloured"});
  // This is the address that qqq was just found at. Whatever was remembered there must not remove
  // either of the two tied owners.
  EXPECT_EQ(tie_at(0x09100000), (Names{"abc/0/cloth", "xyz/1/cloth"}));
}

TEST_F(CatalogOwnersTest, APaletteTooShortForASampleScoresNothingThere) {
  // Two pictures of one key: the first's palette lacks the indices the samples land on.
  DiscPicture short_palette = disc_picture("short", 8, 16, 16, 16, 4);
  DiscPicture full = short_palette;
  full.name = "full";
  // Cut only after the copy was made, so "full" keeps its 16 colours. The indices of both stay
  // equal and reach beyond the two colours left here.
  short_palette.palette.resize(2);
  add("chr/abc/0000.ttd", short_palette, "abc", 0);
  add("chr/xyz/0000.ttd", full, "xyz", 0);
  EXPECT_EQ(owners_of(ge_texture_of(full, 16, 16, 0x09000000, false)), Names{"xyz/0/full"});
}

TEST_F(CatalogOwnersTest, TheAddressMemoryKeepsTheHighest4096) {
  TextureCatalogState& c = texture_catalog();
  const DiscPicture a = disc_picture("a", 8, 16, 16, 16, 1);
  add("chr/abc/0000.ttd", a, "abc", 0);
  add("chr/abc/0000.ttd", a, "abc", 0);  // the same picture twice: two candidates, one pair
  // Addresses run from 0x09000010 to 0x09010000 in steps of 16, and each lookup adds one record,
  // which fills the memory exactly.
  for (u32 i = 1; i <= 4096; ++i) owners_of(ge_texture_of(a, 16, 16, 0x09000000 + i * 16, false));
  ASSERT_EQ(c.address_memory.size(), 4096u);
  owners_of(ge_texture_of(a, 16, 16, 0x08000000, false));
  EXPECT_EQ(c.address_memory.size(), 4096u);
  EXPECT_EQ(c.address_memory.begin()->first, 0x09000000u + 16) << "the new lowest address goes at once";
  // A higher address pushes out the lowest record, 0x09000010, so 0x09000020 becomes the first.
  owners_of(ge_texture_of(a, 16, 16, 0x0A000000, false));
  EXPECT_EQ(c.address_memory.begin()->first, 0x09000000u + 32);
}

TEST_F(CatalogOwnersTest, EntriesLearntOnceWithTheirLogLinesAndCounts) {
  std::vector<DiscPicture> pictures;
  for (int i = 0; i < 42; ++i) {
    pictures.push_back(disc_picture("tex" + std::to_string(i), 8, 16, 16, 16, static_cast<u32>(i + 1)));
    // Colours alternate, which gives 21 pictures of each for the counts at the end.
    add("chr/abc/0000.ttd", pictures.back(), "abc", i % 2);
  }
  const DiscPicture gauge_picture = disc_picture("gauge", 8, 16, 16, 16, 77);
  ASSERT_EQ(catalog_ttd_entries("2d/game/0000.ttd", ttd_of({gauge_picture}), "hud", -1, 0, true), 1u);
  ::testing::internal::CaptureStdout();
  // All of these textures share one address and size, so only the hash half of their keys tells
  // them apart.
  for (const DiscPicture& p : pictures) {
    const GeTexture t = ge_texture_of(p, 16, 16, 0x09000000, false);
    learn_catalog_texture(t.descriptor, t.pixels.data(), texture_owners(t.descriptor, t.pixels.data()),
                          pack_texture_hash(t.descriptor, 0));
  }
  const GeTexture gauge = ge_texture_of(gauge_picture, 16, 16, 0x09200000, false);
  learn_catalog_texture(gauge.descriptor, gauge.pixels.data(), texture_owners(gauge.descriptor, gauge.pixels.data()),
                        pack_texture_hash(gauge.descriptor, 0));
  const std::string log = ::testing::internal::GetCapturedStdout();

  const TextureCatalogState& c = texture_catalog();
  EXPECT_EQ(c.entries.size(), 43u);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = log.find('\n', at)) != std::string::npos; ++at) ++lines;
  // 43 textures are learnt but the log stops after 40 lines, while the entries go on being added.
  EXPECT_EQ(lines, 40u);
  const GeTexture first = ge_texture_of(pictures[0], 16, 16, 0x09000000, false);
  const u32 address_part = static_cast<u32>(pack_address_part(first.descriptor));
  const u32 hash = *pack_texture_hash(first.descriptor, 0);
  EXPECT_NE(log.find("[texture mods] catalog: abc Color 1 chr/abc/0000.ttd:tex0 (1 owner(s)) key " +
                     format_pack_key(address_part, hash) + "\n"),
            std::string::npos)
      << log;
  // The key holds the address part in the upper 32 bits and the hash in the lower. The reference
  // is read again after the second learning call, so it also shows that the stored entry was not
  // replaced.
  const CatalogEntry& entry = c.entries.at(static_cast<kelprun::u64>(address_part) << 32 | hash);
  EXPECT_EQ(entry.address_part, address_part);
  EXPECT_EQ(entry.pixels, first.pixels);
  EXPECT_EQ(&entry.owners.front().get(), &c.pictures[0]);

  // Learnt once: the same texture with other owners leaves the entry as it was.
  learn_catalog_texture(first.descriptor, first.pixels.data(), {std::cref(c.pictures[1])},
                        pack_texture_hash(first.descriptor, 0));
  EXPECT_EQ(&entry.owners.front().get(), &c.pictures[0]);
  EXPECT_EQ(c.entries.size(), 43u);

  // For a fighter, region 0 counts every region, and these pictures all fall in region 2. For the
  // HUD count, 0 is a region of its own and holds just the gauge.
  EXPECT_EQ(catalog_count_for("abc", 0, 0), 21);
  EXPECT_EQ(catalog_count_for("abc", 1, 0), 21);
  EXPECT_EQ(catalog_count_for("abc", 1, 2), 21);
  EXPECT_EQ(catalog_count_for("abc", 1, 3), 0);
  EXPECT_EQ(catalog_count_for("xyz", 0, 0), 0);
  EXPECT_EQ(catalog_region_count(0), 1);
  EXPECT_EQ(catalog_region_count(2), 0);
}

}  // namespace
}  // namespace talvok::test
