// The settings pages screen in process: leaving rows, the Controls capture through scripted
// and held keys, the resolution scale's cycles, a window closed, and what reaches the live
// settings and their file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "screen_test.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/menu_pages/settings_pages.h"
#include "talvok/settings/settings_apply.h"

namespace talvok {
namespace {

class SettingsScreen : public ScreenTest {
 protected:
  // A screen that never leaves is ended by closing the window.
  void run(int first_page, int close_after = 400) {
    clock_.between = [this, close_after, previous = clock_.between](int done) {
      if (previous) previous(done);
      if (done == close_after) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    run_settings_pages(opening(), first_page);
  }
  Settings live() const { return current_settings(settings_); }
  std::string file() const {
    std::ifstream in(settings_.path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SettingsScreen, EscapeFromControlsLandsOnPcSettingsAndASecondLeaves) {
  queue({27});
  run(kControlsPage, 30);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");  // one Escape did not leave
  EXPECT_EQ(resumes_, 1);

  host_state().window_closed = false;
  runtime_.clear_stop();
  clock_.iterations = 0;
  queue({27, 27});
  run(kControlsPage);
  EXPECT_EQ(runtime_.error_text(), "");
  EXPECT_EQ(clock_.iterations, 11);
  EXPECT_TRUE(keyboard_input().escape_latched);
  EXPECT_EQ(keyboard_input().held_mask, ~0u);
  EXPECT_EQ(host_state().settings_menu_opened, 2u);
  EXPECT_EQ(host_state().settings_menu_changes, 0u);
}

TEST_F(SettingsScreen, ASwappedKeyIsAppliedAndSavedAndSwappingBackStoresZeros) {
  queue({40, 13, 222, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys[0], 222u);
  EXPECT_EQ(live().bind_keys[1], 186u);
  EXPECT_NE(file().find("bind_keys="), std::string::npos);
  EXPECT_EQ(host_state().settings_menu_changes, 1u);

  queue({40, 13, 186, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys, (std::array<kelprun::u32, 8>{}));
}

TEST_F(SettingsScreen, EscapeCancelsACaptureAndBindsNothing) {
  queue({40, 13, 27, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(clock_.iterations, 29);
  EXPECT_EQ(live().bind_keys, (std::array<kelprun::u32, 8>{}));
  EXPECT_EQ(host_state().settings_menu_changes, 0u);
}

TEST_F(SettingsScreen, AKeyHeldWhenTheCaptureStartsIsNotTaken) {
  queue({40});
  clock_.between = [this](int done) {
    if (done == 7) key_table().set(vk::kReturn, true);  // confirms, and stays down
    if (done == 10) key_table().set('K', true);
    if (done == 12) queue({27, 27});
  };
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys[0], static_cast<kelprun::u32>('K'));
}

TEST_F(SettingsScreen, TheResolutionScaleCyclesToThreeOrToSix) {
  struct Case {
    bool vulkan;
    int rights;
    int scale;
  };
  const Case cases[] = {{false, 2, 3}, {false, 3, 1}, {true, 3, 4}, {true, 5, 6}, {true, 6, 1}};
  for (const Case& c : cases) {
    Settings start = live();
    start.render_scale = 1;
    settings_.vulkan_draws_3d = c.vulkan;
    apply_settings(runtime_, settings_, start);
    queue({40});
    for (int i = 0; i < c.rights; ++i) queue({39});
    queue({27});
    run(kPcGraphicsPage);
    EXPECT_EQ(live().render_scale, c.scale) << c.vulkan << " " << c.rights;
  }
}

TEST_F(SettingsScreen, PackVolumeStopsAtItsEndsAndConfirmAloneLeavesIt) {
  queue({40, 40, 39, 39, 39, 39, 39, 39, 13, 27});
  run(kJukeboxPage);
  EXPECT_EQ(live().bgm_volume, 150);
}

}  // namespace
}  // namespace talvok
