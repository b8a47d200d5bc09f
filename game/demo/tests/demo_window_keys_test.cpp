// The test disc's menus played in the window (a TalvokNative child on an X server) with the
// keyboard and a pad as README tells: Enter and the pad's cross confirm, Escape, P and the pad's
// circle go back. The host hands them to the game through its Western menus (cross to circle,
// circle to cross), and the menus read the game's own buttons, circle to confirm and cross to
// go back; the screens show in the game state record's watched word.
#include <gtest/gtest.h>

#include <vector>

#include "demo_child.h"
#include "demo_screens.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

namespace {

using namespace demo_screens;

TEST(DemoWindowKeys, EnterAndThePadsCrossConfirmEscapePAndThePadsCircleGoBack) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  env.insert(env.end(),
             {{"TALVOK_CLOCK_BASE", "1262304000"},
              {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
              {"TALVOK_REPLAY_DIR", (dir.path() / "replays").string()},
              {"TALVOK_MAX_DISPATCHES", "150000"},
              {"TALVOK_DEV", "1"},
              {"TALVOK_DEV_WATCH", watched_word()},
              // Space on the title, Enter on the mode menu and the character select, Escape on
              // the stage select, P on the character select.
              {"TALVOK_KEY_SCRIPT", "3700-3900:SPACE,4300-4500:ENTER,4900-5100:ENTER,5500-5700:ESCAPE,6100-6300:P"},
              // Then the pad: cross on the mode menu, circle on the character select.
              {"TALVOK_PAD_SCRIPT", "6700-6900:A,7300-7500:B"}});
  const test_support::ChildResult child =
      test_support::run_child({TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                              {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_INPUT_SCRIPT", "TALVOK_RENDER_SCALE"});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "[game] ")) << child.out;
  std::vector<unsigned> shown;
  for (const Change& change : screen_changes(child.out)) shown.push_back(change.to);
  const std::vector<unsigned> expected = {kTitle,          kModeMenu,        kCharacterSelect, kStageSelect,
                                          kCharacterSelect, kModeMenu,       kCharacterSelect, kModeMenu};
  EXPECT_EQ(shown, expected) << child.out;
}

}  // namespace
