#include "talvok/host/bgm_host.h"

#include <gtest/gtest.h>

#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/settings/settings_apply.h"

namespace talvok {
namespace {

class BgmHostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    set_bgm_settings_owner({});
    set_bgm_sink_factory({});
    connect_defaults();
  }
  static void connect_defaults() {
    const Settings defaults;
    set_bgm_pack(defaults.bgm_pack);
    set_bgm_battle_mode(defaults.bgm_battle);
    set_bgm_volume(defaults.bgm_volume);
    set_bgm_final_round(defaults.bgm_final_round);
  }
};

// The jukebox takes the record the start-up loaded (there is no settings file to read here),
// and from then on owns the four values: a record of the live values reads them back.
TEST_F(BgmHostTest, TheJukeboxTakesTheLoadedRecordAndOwnsItsValues) {
  SettingsState settings;
  settings.path = "/nonexistent-folder/talvok-settings.cfg";
  settings.live.bgm_pack = "MINE";
  settings.live.bgm_battle = 1;
  settings.live.bgm_volume = 37;
  settings.live.bgm_final_round = false;
  connect_bgm_to_host(settings);
  EXPECT_EQ(bgm_pack(), "MINE");
  EXPECT_EQ(bgm_battle_mode(), 1);
  EXPECT_EQ(bgm_volume(), 37);
  EXPECT_FALSE(bgm_final_round());

  set_bgm_volume(80);
  EXPECT_EQ(current_settings(settings).bgm_volume, 80);
}

}  // namespace
}  // namespace talvok
