/*
 * Applies row changes to the settings record and collects the host's facts that the pages show
 * beside it. Choices wrap around at both ends, while the volume stops at its limits. The jukebox
 * rows also steer the preview, so the settings, the track list and the playing preview must change
 * in step.
 */
#include "screens/menu_rows.h"

#include <algorithm>

#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/determinism/determinism.h"
#include "talvok/host/host_state.h"
#include "talvok/input/button_prompts.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

constexpr int kSetFormats[5] = {0, 2, 3, 5, 10};

}  // namespace

int step_offline_set(int format, int d) {
  // Starts at the last entry, so 10 and any unlisted format share it: 7 moved by 1 gives (4 + 5 +
  // 1) % 5 = 0, format 0.
  int position = 4;
  for (int i = 0; i < 4; ++i) {
    if (kSetFormats[i] == format) position = i;
  }
  return cycled(kSetFormats, position, d);
}

std::string step_pack(const std::vector<std::string>& names, const std::string& current, int d) {
  const auto it = std::find(names.begin(), names.end(), current);
  const int count = static_cast<int>(names.size());
  const int position = it == names.end() ? 0 : static_cast<int>(it - names.begin());
  // Adding the count keeps the sum from going negative: the first of 3 packs moved by -1 gives 2,
  // the last.
  return names[static_cast<std::size_t>((count + position + d) % count)];
}

void jukebox_row_step(int row, bool confirm, int c, int direction, Settings& s, JukeboxLists lists) {
  const int tracks = static_cast<int>(lists.pack_tracks.size());
  switch (row) {
    case 0:
      if (c != 0 && !lists.pack_names.empty()) {
        s.bgm_pack = step_pack(lists.pack_names, s.bgm_pack, c);
        // Stopped before the list is replaced, because the preview's index belongs to the old
        // pack's tracks.
        preview_bgm_track("", -1);
        // Writes through the reference into the caller's list; the count taken above still
        // describes the old one.
        lists.pack_tracks = bgm_pack_tracks(s.bgm_pack);
        lists.track = 0;
      }
      break;
    case 1:
      if (c != 0) s.bgm_battle = (s.bgm_battle + c + 3) % 3;
      break;
    case 2: s.bgm_volume = std::clamp(s.bgm_volume + 10 * direction, 0, 150); break;
    case 3:
      if (c != 0) s.bgm_final_round = !s.bgm_final_round;
      break;
    case 5:
      if (direction != 0 && tracks > 0) {
        lists.track = (lists.track + direction + tracks) % tracks;
        if (bgm_preview_index() >= 0) preview_bgm_track(s.bgm_pack, lists.track);
      }
      break;
    case 6:
      // Confirm works as a toggle: a playing preview is stopped with -1, otherwise the selected
      // track starts.
      if (confirm && tracks > 0) preview_bgm_track(s.bgm_pack, bgm_preview_index() >= 0 ? -1 : lists.track);
      break;
    default: break;
  }
}

void fill_page_facts(SettingsPageFacts& facts) {
  facts.active_renderer = host_state().vulkan_presenting ? 1 : 0;
  facts.vulkan_available = renderer_available(1);
  facts.controller_status = controller_status_text();
  facts.now_playing = bgm_now_playing();
  facts.preview_index = bgm_preview_index();
  facts.pack_title = bgm_pack_title;
  facts.sixty_hz_active = sixty_hz_active();
}

}  // namespace talvok
