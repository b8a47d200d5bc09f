// The texture mods screen in process on a catalog made here: the switch by confirm or a side,
// the auto-export's four values both ways, the fighter pages and where Escape lands, the
// export region's five values.
#include <gtest/gtest.h>

#include "kelprun/hook_registry.h"
#include "screen_test.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_mods_settings.h"

namespace talvok {
namespace {

class TextureModsScreen : public ScreenTest {
 protected:
  void SetUp() override {
    reset_texture_mods_settings();
    reset_texture_catalog();
    texture_mods_inputs().lobby_faces = [] {
      std::vector<std::pair<std::string, std::string>> faces;
      for (int i = 0; i < 13; ++i) faces.emplace_back("c" + std::to_string(i), "Fighter " + std::to_string(i));
      return faces;
    };
  }
  void TearDown() override {
    kelprun::HookRegistry<TextureModsInputs>::reset();
    reset_texture_mods_settings();
  }
  // The screen, ended by a closed window when its keys did not leave it.
  bool leaves(std::initializer_list<kelprun::i32> keys) {
    queue(keys);
    host_state().window_closed = false;
    runtime_.clear_stop();
    clock_.iterations = 0;
    clock_.between = [this, n = static_cast<int>(keys.size())](int done) {
      if (done == 6 * n + 3) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    ::testing::internal::CaptureStdout();
    run_texture_mods(opening());
    ::testing::internal::GetCapturedStdout();
    menu_key_queue().clear();
    return runtime_.error_text().empty();
  }
};

TEST_F(TextureModsScreen, ConfirmSwitchesCustomTexturesAsASideDoes) {
  ASSERT_TRUE(custom_textures_on());
  EXPECT_TRUE(leaves({13, 27}));
  EXPECT_FALSE(custom_textures_on());
  EXPECT_TRUE(leaves({37, 27}));
  EXPECT_TRUE(custom_textures_on());
  EXPECT_EQ(host_state().settings_menu_opened, 2u);
}

TEST_F(TextureModsScreen, AutoExportCyclesFourValuesBothWays) {
  EXPECT_TRUE(leaves({38, 38, 39, 39, 39, 39, 27}));  // up twice: row 4; four rights come round
  EXPECT_EQ(texture_auto_export_mode(), 0);
  EXPECT_TRUE(leaves({38, 38, 37, 27}));
  EXPECT_EQ(texture_auto_export_mode(), 3);
}

TEST_F(TextureModsScreen, EscapeWalksBackThroughTheFighterPages) {
  // Character Mods..., down to Fighter 2, into its page, then three Escapes: the list, the
  // first page, out.
  EXPECT_TRUE(leaves({40, 40, 13, 40, 40, 13, 27, 27, 27}));
  EXPECT_FALSE(leaves({40, 40, 13, 40, 40, 13, 27, 27}));  // two only reach the first page
  // The fighter chosen is kept: the list opens on it, and its page's region cycles five values.
  EXPECT_TRUE(leaves({40, 40, 13, 13, 40, 39, 39, 39, 39, 39, 39, 27, 27, 27}));
  EXPECT_EQ(texture_mods_settings().export_region, 1);
}

}  // namespace
}  // namespace talvok
