/*
 * Supplies the row values common to both jukebox pages, so the two read alike. The selected track
 * is clamped on each use, which lets a caller pass an index kept from a longer pack.
 */
#include "jukebox_values.h"

#include <algorithm>

namespace talvok {

int clamp_jukebox_track(int track, const std::vector<std::string>& tracks) {
  // Needed before the clamp, whose upper bound would be -1 for an empty list.
  if (tracks.empty()) return 0;
  return std::clamp(track, 0, static_cast<int>(tracks.size()) - 1);
}

const char* jukebox_battle_text(const Settings& s, const std::vector<std::string>& tracks) {
  if (s.bgm_pack == "ORIGINAL" || tracks.empty()) return "Game's own";
  if (s.bgm_battle == 1) return "Shuffle";
  // Any value other than 1 or 2 means the pack's tracks.
  return s.bgm_battle == 2 ? "Game's own" : "Pack's tracks";
}

std::string jukebox_pack_title(const SettingsPageFacts& facts, const std::string& pack) {
  // Without a title function the pack's own name is shown; calling an empty std::function would
  // throw.
  return facts.pack_title ? facts.pack_title(pack) : pack;
}

std::string jukebox_track_text(int track, const std::vector<std::string>& tracks) {
  // With three tracks, an index of 5 shows the last one, tracks[2].
  return tracks.empty() ? "(no pack)" : tracks[static_cast<std::size_t>(clamp_jukebox_track(track, tracks))];
}

std::vector<std::string> jukebox_row_values(const SettingsPageFacts& facts, const Settings& s,
                                            const std::vector<std::string>& tracks, int track) {
  return {jukebox_pack_title(facts, s.bgm_pack),
          jukebox_battle_text(s, tracks),
          std::to_string(s.bgm_volume) + "%",
          on_off_text(s.bgm_final_round),
          facts.now_playing,
          jukebox_track_text(track, tracks),
          "",
          ""};
}

}  // namespace talvok
