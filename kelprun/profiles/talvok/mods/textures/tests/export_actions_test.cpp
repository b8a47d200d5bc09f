// The export actions' messages and folders: a costume twice, the HUD, the loaded fighters, the
// automatic export by mode and region, and the reload.
#include <gtest/gtest.h>

#include <filesystem>

#include "export_catalog.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/texture_exports.h"
#include "talvok/texture_mods/texture_list.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;

// Runs the export actions against a catalog filled by hand and collects the timed messages that
// the automatic export shows. The catalog and the automatic export's memory outlive a test, so
// both are reset before and after each one.
class ExportActions : public TextureListTest {
 protected:
  void SetUp() override {
    TextureListTest::SetUp();
    reset_texture_catalog();
    reset_auto_export_memory();
    // Stores the text with its duration cut to whole seconds, as in "... @3". The callback holds
    // this, so it must not be called once the fixture is gone.
    texture_mods_inputs().show_timed_message = [this](const std::string& message, double seconds) {
      shown_.push_back(message + " @" + std::to_string(static_cast<int>(seconds)));
    };
  }
  void TearDown() override {
    reset_texture_catalog();
    reset_auto_export_memory();
    TextureListTest::TearDown();
  }
  fs::path exports() const { return folder() / "packs" / "exports"; }

  std::vector<std::string> shown_;
};

TEST_F(ExportActions, CostumeTwiceThenAlreadyExported) {
  // Colour index 1 is shown and stored as costume 2. Of the four entries, the eye matches by
  // colour and the sword because its colour -1 stands for every costume, which gives 2.
  add_export_entry("abc", 1, 1, "eye", 1);
  add_export_entry("abc", -1, 3, "sword", 2);
  add_export_entry("abc", 2, 1, "other colour", 3);
  add_export_entry("xyz", 1, 1, "other fighter", 4);
  int written = -1;
  std::string message;
  std::string log = printed([&] { message = export_costume_colors("abc", 1, 0, written); });
  EXPECT_EQ(message, "EXPORTED 2 TEXTURES TO textures/exports/characters/abc/costume_2/");
  EXPECT_EQ(written, 2);
  EXPECT_EQ(log, "[texture mods] " + message + "\n");
  EXPECT_TRUE(fs::exists(exports() / "characters/abc/costume_2/face/eye.png"));
  EXPECT_TRUE(fs::exists(exports() / "characters/abc/costume_2/weapon/sword.png")) << "one folder a region";
  // Each region folder keeps its own list, so face holds one hash although the action wrote two
  // textures.
  EXPECT_EQ(read_export_hashes(exports() / "characters/abc/costume_2/face").size(), 1u);
  printed([&] { message = export_costume_colors("abc", 1, 0, written); });
  EXPECT_EQ(message, "ALREADY EXPORTED: 2 TEXTURES IN textures/exports/characters/abc/costume_2/");
  // The count still held 2 from the first run, so the action must set it even when it writes
  // nothing.
  EXPECT_EQ(written, 0);
}

TEST_F(ExportActions, MessagesByCase) {
  add_export_entry("abc", 0, 3, "sword", 1);
  add_export_entry("hud", -1, 2, "ko", 2);
  // The cases share one export folder and run in order: the fourth repeats the third and finds the
  // texture already listed. The region picks the folder, and a single texture drops the plural S.
  const struct {
    std::function<std::string(int&)> action;
    std::string message;
  } cases[] = {
      {[](int& w) { return export_costume_colors("abc", 0, 3, w); },
       "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/weapon/"},
      {[](int& w) { return export_costume_colors("abc", 0, 1, w); },
       "NO ABC COLOR 1 TEXTURES SEEN YET: PLAY A BATTLE WITH THEM FIRST"},
      {[](int& w) { return export_hud_textures(2, w); }, "EXPORTED 1 TEXTURE TO textures/exports/hud/battle_text/"},
      {[](int& w) { return export_hud_textures(2, w); }, "ALREADY EXPORTED: 1 TEXTURE IN textures/exports/hud/battle_text/"},
      {[](int& w) { return export_hud_textures(0, w); }, "NO HUD TEXTURES SEEN YET: PLAY A BATTLE WITH THEM FIRST"},
      {[](int& w) { return export_loaded_fighters(w); }, "NO FIGHTERS LOADED YET"},
  };
  for (const auto& c : cases) {
    int written = 0;
    std::string message;
    printed([&] { message = c.action(written); });
    EXPECT_EQ(message, c.message);
  }
  // Searches that found nothing must not leave empty folders behind.
  EXPECT_FALSE(fs::exists(exports() / "characters/abc/costume_1/face")) << "nothing found: no folder";
  EXPECT_FALSE(fs::exists(exports() / "hud/healthbars_vorkanth"));
}

TEST_F(ExportActions, AListThatCannotBeWritten) {
  add_export_entry("hud", -1, 1, "spark", 1);
  // A folder with the list's own name makes opening the file fail, whatever rights the user
  // running the test has.
  fs::create_directories(exports() / "hud/battle_effects/textures.ini");
  int written = 0;
  std::string message;
  printed([&] { message = export_hud_textures(1, written); });
  EXPECT_EQ(message, "COULD NOT WRITE textures/exports/hud/battle_effects/textures.ini");
}

TEST_F(ExportActions, LoadedFightersByCount) {
  add_export_entry("abc", 0, 1, "eye", 1);
  add_export_entry("xyz", 1, 2, "coat", 2);
  // The order matters because exports stay on disk between cases. The first writes the eye, so the
  // third finds it already exported and the fourth counts just the coat as new. One loaded fighter
  // is reported with its costume folder, several with the common characters folder.
  const struct {
    std::vector<CatalogOwner> loaded;
    std::string message;
  } cases[] = {
      {{{"abc", 0}}, "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/"},
      {{{"qqq", 0}}, "NO FIGHTER TEXTURES SEEN YET: PLAY A BATTLE WITH THEM FIRST"},
      {{{"abc", 0}, {"qqq", 3}}, "ALREADY EXPORTED: 1 TEXTURE IN textures/exports/characters/"},
      {{{"abc", 0}, {"xyz", 1}}, "EXPORTED 1 TEXTURE TO textures/exports/characters/"},
  };
  for (const auto& c : cases) {
    texture_catalog().loaded_fighters = c.loaded;
    int written = 0;
    std::string message;
    printed([&] { message = export_loaded_fighters(written); });
    EXPECT_EQ(message, c.message) << c.loaded.size() << " loaded";
  }
  set_texture_export_region(2);
  // Removes the lists along with the pictures, so the coat counts as new again and abc's missing
  // folder shows that the region setting left out the eye.
  fs::remove_all(exports());
  int written = 0;
  std::string message;
  printed([&] { message = export_loaded_fighters(written); });
  EXPECT_EQ(message, "EXPORTED 1 TEXTURE TO textures/exports/characters/") << "the region setting: only the coat";
  EXPECT_FALSE(fs::exists(exports() / "characters/abc"));
}

TEST_F(ExportActions, AutomaticExportByModeAndRegion) {
  // These references are kept while more entries are added, so the catalog must not move the
  // entries it already holds.
  const CatalogEntry& face = add_export_entry("abc", 0, 1, "eye", 1);
  const CatalogEntry& body = add_export_entry("abc", 0, 2, "coat", 2);
  const CatalogEntry& effect = add_export_entry("abc", -1, 1, "flash", 3);
  const CatalogEntry& hud = add_export_entry("hud", -1, 0, "bar", 4);
  // Mode 0 exports nothing, 1 the fighters, 2 the HUD and 3 both, and a region other than 0 lets
  // through just that region. The first two cases refuse the face, so it is still unwritten when
  // the sixth expects it.
  const struct {
    int mode;
    int region;
    const CatalogEntry* entry;
    std::string shown;  // empty: nothing written
  } cases[] = {
      {0, 0, &face, ""},
      {2, 0, &face, ""},
      {2, 0, &hud, "EXPORTED 1 TEXTURE TO textures/exports/hud/healthbars_vorkanth/ @3"},
      {1, 0, &hud, ""},
      {1, 1, &body, ""},
      {1, 1, &face, "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/face/ @3"},
      {3, 1, &effect, "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_3/face/ @3"},
      {3, 0, &body, "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/outfit_body/ @3"},
  };
  // The effect belongs to abc in every colour, so the loaded fighters decide its folder. The first
  // loaded abc has colour 2, which gives costume_3, although colour 0 is loaded as well.
  texture_catalog().loaded_fighters = {{"xyz", 1}, {"abc", 2}, {"abc", 0}};
  for (const auto& c : cases) {
    set_texture_auto_export(c.mode);
    set_texture_export_region(c.region);
    shown_.clear();
    printed([&] { auto_export_entry(*c.entry); });
    EXPECT_EQ(shown_, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown})
        << "mode " << c.mode << " region " << c.region << " " << c.entry->owners.front().get().name;
  }
}

TEST_F(ExportActions, AutomaticCountRunsPerFolderAndStopsInOnlineVersus) {
  set_texture_auto_export(3);
  printed([&] {
    // The count grows while textures go to the same folder, here 1 and then 2. The weapon texture
    // starts a new count, and coming back to the face folder with "d" starts at 1 again instead of
    // going on to 3.
    auto_export_entry(add_export_entry("abc", 0, 1, "a", 1));
    auto_export_entry(add_export_entry("abc", 0, 1, "b", 2));
    auto_export_entry(add_export_entry("abc", 0, 1, "b", 2));  // listed already: nothing written
    auto_export_entry(add_export_entry("abc", 0, 3, "c", 3));
    auto_export_entry(add_export_entry("abc", 0, 1, "d", 4));
  });
  EXPECT_EQ(shown_, (std::vector<std::string>{
                        "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/face/ @3",
                        "EXPORTED 2 TEXTURES TO textures/exports/characters/abc/costume_1/face/ @3",
                        "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/weapon/ @3",
                        "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/face/ @3",
                    }));
  // Mode 3 is still set and "e" is a new texture, so the online match alone keeps the file and the
  // message away.
  texture_mods_inputs().online_versus_active = [] { return true; };
  shown_.clear();
  printed([&] { auto_export_entry(add_export_entry("abc", 0, 1, "e", 5)); });
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(fs::exists(exports() / "characters/abc/costume_1/face/e.png"));
}

TEST_F(ExportActions, ReloadAsksEveryTextureAnew) {
  printed([] { texture_packs_setup(); });
  // Uses up a reload request that the setup may have left, so that the one found at the end comes
  // from reload_texture_packs.
  take_texture_reload();
  std::string message;
  printed([&] { message = reload_texture_packs(); });
  EXPECT_EQ(message, "RELOADED: " + texture_mods_summary());
  // rfind with position 0 can match only at the start, so this checks the prefix: no packs were
  // loaded.
  EXPECT_EQ(message.rfind("RELOADED: 0 pack", 0), 0u) << message;
  EXPECT_TRUE(take_texture_reload()) << "the decoder's next texture reloads the lists";
}

}  // namespace
}  // namespace talvok::test
