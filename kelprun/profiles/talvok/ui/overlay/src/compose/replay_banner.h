#pragma once
#include <string>

#include "talvok/canvas/canvas.h"
#include "talvok/live_switches/feature_hooks.h"

// The replay player's pieces of the replays' overlay, drawn on its transparent canvas.
namespace talvok {

// What the banner shows of the player: its line, the progress bar's filled width and its text
// width (-1 without a bar), the hint of what the keys do when it ended (empty: none) and the
// pause key's line (empty: none). Everything drawn comes from here, so it serves as the cache's
// signature too.
struct ReplayBannerLines {
  std::string line;
  int bar_filled = -1;
  std::string end_hint;
  std::string pause_hint;
};

// Only for the states that show a banner (2 to 5).
ReplayBannerLines replay_banner_lines(const ReplayBanner& banner);
void draw_replay_banner(Canvas& canvas, const ReplayBannerLines& lines);
// "SELECT  Save replay" at the bottom right, while a finished match waits to be saved.
void draw_save_hint(Canvas& canvas);

}  // namespace talvok
