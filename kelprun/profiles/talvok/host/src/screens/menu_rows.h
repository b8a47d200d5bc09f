#pragma once
#include <string>
#include <vector>

#include "talvok/menu_pages/settings_pages.h"

// The row changes the settings screen and the developer menu share.
namespace talvok {

// The position of a value in a cycle of choices; a value not among them counts as the last.
template <std::size_t N>
int cycled(const int (&cycle)[N], int position, int d) {
  return cycle[(position + static_cast<int>(N) + d) % static_cast<int>(N)];
}

// The offline set format moved by d through 0, 2, 3, 5, 10.
int step_offline_set(int format, int d);
// The pack after (d +1) or before (d -1) the current one in the list; the first counts as
// current when it is not listed. The list must not be empty.
std::string step_pack(const std::vector<std::string>& names, const std::string& current, int d);
// Rows 0 to 6 of a jukebox page: the pack (c; any preview stopped, its tracks read, the first
// track), the battle music (c), the volume (direction, by 10 within 0..150), the final-round
// escalation (c), the track (direction; a playing preview follows it) and the preview (confirm).
struct JukeboxLists {
  const std::vector<std::string>& pack_names;
  std::vector<std::string>& pack_tracks;
  int& track;
};
void jukebox_row_step(int row, bool confirm, int c, int direction, Settings& s, JukeboxLists lists);
// What the pages show of the host beside the edited record.
void fill_page_facts(SettingsPageFacts& facts);

}  // namespace talvok
