/*
 * Loads the four music settings into the jukebox at start-up, then registers the same pair of copy
 * functions as the settings owner, so both directions cover the same fields. Audio sinks are
 * opened through a factory when one is asked for.
 */
#include "talvok/host/bgm_host.h"

#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/platform/sdl_audio_sink.h"

namespace talvok {

namespace {

void give_to_jukebox(const Settings& s) {
  set_bgm_pack(s.bgm_pack);
  set_bgm_battle_mode(s.bgm_battle);
  set_bgm_volume(s.bgm_volume);
  set_bgm_final_round(s.bgm_final_round);
}

// A field added to give_to_jukebox needs its line here too, or its value never returns to the
// record.
void read_from_jukebox(Settings& s) {
  s.bgm_pack = bgm_pack();
  s.bgm_battle = bgm_battle_mode();
  s.bgm_volume = bgm_volume();
  s.bgm_final_round = bgm_final_round();
}

}  // namespace

void connect_bgm_to_host(const SettingsState& settings) {
  give_to_jukebox(settings.live);
  set_bgm_settings_owner({give_to_jukebox, read_from_jukebox});
  set_bgm_sink_factory([] {
    std::string driver;
    return open_sdl_audio_sink(driver);
  });
}

}  // namespace talvok
