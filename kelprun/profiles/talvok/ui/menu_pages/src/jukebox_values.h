#pragma once
#include <string>
#include <vector>

#include "talvok/menu_pages/settings_pages.h"

// The values the two jukebox pages (the settings screen's and the training menu's) share.
namespace talvok {

// The selected track cut to the pack's tracks: 0 without tracks, else at most the last one.
int clamp_jukebox_track(int track, const std::vector<std::string>& tracks);
// "Battle music": the game's own while the pack is "ORIGINAL" or has no tracks, else by the setting.
const char* jukebox_battle_text(const Settings& s, const std::vector<std::string>& tracks);
std::string jukebox_pack_title(const SettingsPageFacts& facts, const std::string& pack);
std::string jukebox_track_text(int track, const std::vector<std::string>& tracks);
// The eight rows' values: pack, battle music, volume, final round, now playing, track, and the
// preview and back rows without one.
std::vector<std::string> jukebox_row_values(const SettingsPageFacts& facts, const Settings& s,
                                            const std::vector<std::string>& tracks, int track);

}  // namespace talvok
