// The menu picture set: nothing before the replay UI set-up names the runtime, then one load
// from the disc's title pack (the other packs silently absent), and the title set's cache.
#include "talvok/menu_pictures/menu_picture_set.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/temp_dir.h"
#include "talvok/io/disc_state.h"

namespace talvok {
namespace {

// Every test starts and ends with the global picture set reset and the disc image closed, because
// both outlive a single test and would carry one disc's pictures into the next. TearDown runs
// before the members are destroyed, so the image is closed while the temporary directory that
// holds it still exists.
class MenuPictureSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_menu_pictures();
    close_disc_image();
  }
  void TearDown() override {
    reset_menu_pictures();
    close_disc_image();
  }
  // Only writes the image and names its path to the runtime. The picture set learns of that
  // runtime through set_menu_pictures_source, which a test must call separately.
  void use_disc(const std::string& image) { runtime_.set_disc_image_path(dir_.write_file("disc.iso", image)); }

  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
};

TEST_F(MenuPictureSetTest, NothingLoadsBeforeTheRuntimeIsGivenThenTheSetLoadsOnce) {
  use_disc(test_support::disc_with_title_pack());
  // A request without a source must not count as the one load: pictures_loaded stays false, so the
  // load further down can still happen.
  for (int kind : {0, 1, 2, 3}) EXPECT_EQ(menu_picture(kind).pixels, nullptr) << kind;
  EXPECT_FALSE(menu_picture_set().pictures_loaded);

  set_menu_pictures_source(runtime_, "menu_bg_04");
  testing::internal::CaptureStdout();
  menu_pictures();
  // The load prints one line, so this second call would double the captured text if it loaded
  // again.
  menu_pictures();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[replay ui] pictures: background 480x272, panels 190x200\n");
  const MenuPictureSet& set = menu_picture_set();
  EXPECT_TRUE(set.pictures_loaded);
  EXPECT_FALSE(set.system_buttons.loaded());  // the disc has no font pack
  EXPECT_EQ(menu_picture(0).pixels, nullptr);
  EXPECT_EQ(title_picture("menu_chr04").width, 150);
  // The earlier miss stays cached as absent.
  EXPECT_EQ(&title_picture("menu_chr04"), &set.title_cache.at("menu_chr04"));
  // An empty name gives an unloaded picture, yet still takes an entry in the cache.
  EXPECT_FALSE(title_picture("").loaded());
  EXPECT_TRUE(set.title_cache.contains(""));
}

TEST_F(MenuPictureSetTest, ABackgroundNameTheSetLacksFallsBackToTheDefault) {
  use_disc(test_support::disc_with_title_pack());
  set_menu_pictures_source(runtime_, "menu_bg_77");
  testing::internal::CaptureStdout();
  menu_pictures();
  // The test above gets 480x272 for menu_bg_04 from the same pack, so 4x4 shows that another
  // picture stood in.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[replay ui] pictures: background 4x4, panels 190x200\n");
}

TEST_F(MenuPictureSetTest, WithoutTheTitlePackEveryPictureIsAbsent) {
  use_disc(talvok::disc_writer::build_game_disc({}));
  set_menu_pictures_source(runtime_, "menu_bg_08");
  testing::internal::CaptureStdout();
  menu_pictures();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[replay ui] the menu's pictures are not there: no such pack on the disc\n");
  // The flag says that the load was tried, not that it found anything; whether a picture is there
  // is told by its own loaded().
  EXPECT_TRUE(menu_picture_set().pictures_loaded);
  EXPECT_FALSE(title_picture("menu_bg_04").loaded());
}

}  // namespace
}  // namespace talvok
