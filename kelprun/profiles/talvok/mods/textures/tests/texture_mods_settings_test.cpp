/*
 * Checks the texture settings as text read and written, and their effect on the replacement list.
 * Values read before set-up decide how the list starts; the setters used later change it at once
 * and ask for a reload. Settings and list are both state of the whole process.
 */
#include "talvok/texture_mods/texture_mods_settings.h"

#include <gtest/gtest.h>

#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

TEST_F(TextureListTest, SettingsValuesAsRead) {
  struct Case {
    const char* key;
    const char* value;
    bool taken;
    bool custom;
    int auto_export;
    int region;
  };
  // Only "0" turns custom textures off; "false" and an empty value leave them on. The export
  // number is held to 0 to 3, even for one too long for an integer, and text gives 0. An unknown
  // region gives 0. A key of another part returns false and changes nothing.
  const Case cases[] = {
      {"custom_textures", "0", true, false, 0, 0},
      {"custom_textures", "false", true, true, 0, 0},
      {"custom_textures", "", true, true, 0, 0},
      {"texture_auto_export", "7", true, true, 3, 0},
      {"texture_auto_export", "-2", true, true, 0, 0},
      {"texture_auto_export", "two", true, true, 0, 0},
      {"texture_auto_export", "99999999999999999999", true, true, 3, 0},
      {"texture_export_region", "weapon", true, true, 0, 3},
      {"texture_export_region", "Face", true, true, 0, 0},
      {"texture_export_region", "effects", true, true, 0, 4},
      {"render_scale", "2", false, true, 0, 0},
  };
  for (const Case& c : cases) {
    reset_texture_mods_settings();
    EXPECT_EQ(read_texture_settings(c.key, c.value), c.taken) << c.key << "=" << c.value;
    const TextureModsSettings& s = texture_mods_settings();
    EXPECT_EQ(s.custom_textures, c.custom) << c.key << "=" << c.value;
    EXPECT_EQ(s.auto_export, c.auto_export) << c.key << "=" << c.value;
    EXPECT_EQ(s.export_region, c.region) << c.key << "=" << c.value;
  }
}

TEST_F(TextureListTest, SettingsLinesAndSummary) {
  EXPECT_EQ(write_texture_settings(), "custom_textures=1\ntexture_auto_export=0\ntexture_export_region=all\n");
  write_picture("AAAAAAAAAAAAAAAA.png", pattern(1, 1));
  write_picture("BBBBBBBBBBBBBBBB.png", pattern(1, 1));
  set_up();
  set_texture_auto_export(9);
  set_texture_export_region(2);
  EXPECT_EQ(printed([] { set_custom_textures(false); }), "[texture mods] custom textures off\n");
  EXPECT_EQ(write_texture_settings(), "custom_textures=0\ntexture_auto_export=3\ntexture_export_region=body\n");
  // The switch does not empty the list: both pictures are still counted, and "(off)" tells that
  // they are not shown.
  EXPECT_EQ(texture_mods_summary(), "0 pack(s), 2 replacement(s) (off)");
}

TEST_F(TextureListTest, CustomTexturesSwitchTheListAndAskForAReload) {
  environment().set("TALVOK_TEXTURES", "1");
  set_up();
  printed([] { set_custom_textures(false); });
  EXPECT_FALSE(texture_list().replace);
  // Taking the request clears it, so the second check below proves that turning the setting on
  // asks for its own reload.
  EXPECT_TRUE(take_texture_reload());
  printed([] { set_custom_textures(true); });
  EXPECT_TRUE(texture_list().replace);
  EXPECT_TRUE(take_texture_reload());
  // TALVOK_TEXTURES=0 keeps the list off whatever the setting says.
  reset_texture_list();
  environment().set("TALVOK_TEXTURES", "0");
  set_up();
  printed([] { set_custom_textures(true); });
  EXPECT_FALSE(texture_list().replace);
}

TEST_F(TextureListTest, CustomTexturesOffAtStartTurnsTheListOff) {
  // Must come before set_up, which takes the setting over. The picture is there so that only the
  // setting can make the list inactive.
  read_texture_settings("custom_textures", "0");
  write_picture("AAAAAAAAAAAAAAAA.png", pattern(1, 1));
  set_up();
  EXPECT_FALSE(textures_active());
}

}  // namespace
}  // namespace talvok::test
