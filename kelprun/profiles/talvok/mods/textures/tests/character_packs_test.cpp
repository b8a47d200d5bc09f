// Character packs answer only for the textures the catalog gives to their character (and
// costume), before the general packs; the catalog learns every texture the lookup sees.
#include <gtest/gtest.h>

#include "catalog_pictures.h"
#include "packs/pack_hash.h"
#include "talvok/texture_mods/pack_lookup.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

class CharacterPacks : public TextureListTest {
 protected:
  void SetUp() override {
    TextureListTest::SetUp();
    reset_texture_catalog();
    const std::string key =
        format_pack_key(pack_address_part(texture_.descriptor), *pack_texture_hash(texture_.descriptor, 0));
    write_picture("packs/chr/c.png", pattern(32, 32, 1));
    write_pack_file("chr/textures.ini", "[options]\ncharacter = ABC\nCostume = 2\n[hashes]\n" + key + " = c.png\n");
    write_picture("packs/other/o.png", pattern(32, 32, 2));
    write_pack_file("other/textures.ini", "[options]\ncharacter = xyz\n[hashes]\n" + key + " = o.png\n");
    write_picture("packs/general/g.png", pattern(32, 32, 3));
    write_pack_file("general/textures.ini", "[hashes]\n" + key + " = g.png\n");
    printed([] {
      texture_packs_setup();
      load_texture_packs();
    });
  }
  void TearDown() override {
    reset_texture_catalog();
    TextureListTest::TearDown();
  }
  // The first pixel of the picture that answers: which pack's it is.
  kelprun::u32 answer() {
    const RgbaPicture* picture = nullptr;
    printed([&] { picture = find_pack_replacement(texture_.descriptor, texture_.pixels); });
    return picture == nullptr ? 0 : picture->pixels.at(0);
  }
  void own(int colour) {
    ASSERT_EQ(catalog_ttd_entries("chr/abc/0000.ttd", ttd_of({picture_}), "abc", colour, 0, false), 1u);
  }

  const DiscPicture picture_ = disc_picture("cloth", 8, 16, 16, 16, 5);
  const GeTexture texture_ = ge_texture_of(picture_, 16, 16, 0x09000000, false);
};

TEST_F(CharacterPacks, OnlyTheOwnersCharacterAndCostume) {
  const kelprun::u32 general = pattern(32, 32, 3).pixels[0], character = pattern(32, 32, 1).pixels[0];
  EXPECT_EQ(answer(), general) << "no owners: the general packs alone";
  own(2);
  EXPECT_EQ(answer(), general) << "the pack is for costume index 1, the owner has 2";
  EXPECT_EQ(texture_catalog().entries.size(), 1u) << "learnt, whatever answered";
  reset_texture_catalog();
  own(-1);
  EXPECT_EQ(answer(), character) << "an owner of every colour";
  reset_texture_catalog();
  own(1);
  EXPECT_EQ(answer(), character);
  EXPECT_TRUE(texture_packs_active());
  // Custom textures off: the catalog still learns, no pack answers.
  reset_texture_catalog();
  own(1);
  texture_mods_settings().custom_textures = false;
  EXPECT_TRUE(texture_packs_active()) << "the catalog holds pictures to learn from";
  EXPECT_EQ(answer(), 0u);
  EXPECT_EQ(texture_catalog().entries.size(), 1u);
}

}  // namespace
}  // namespace talvok::test
