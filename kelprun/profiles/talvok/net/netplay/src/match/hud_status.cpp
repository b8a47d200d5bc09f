/*
 * Gathers the online match's ping, rollback depth and input delay for display, and moves the depth
 * window on as it is asked.
 */
#include <algorithm>
#include <cmath>

#include "talvok/netplay/lobby_match.h"

namespace talvok {

bool netplay_hud_status(NetplayState& state, HudStatus& out) {
  if (!state.online) return false;
  // Median of up to eight newest samples, so one spike doesn't show; with eight it is the fifth
  // smallest.
  const std::size_t n = std::min<std::size_t>(8, state.ping_samples.size());
  std::vector<double> newest(state.ping_samples.end() - static_cast<std::ptrdiff_t>(n), state.ping_samples.end());
  std::sort(newest.begin(), newest.end());
  out.ping = newest.empty() ? -1 : static_cast<int>(std::lround(newest[newest.size() / 2]));
  RollbackStatistics& stats = state.stats;
  if (state.now() - stats.depth_window_start > 1'000'000'000) {
    stats.depth_previous_max = stats.depth_window_max;
    stats.depth_window_max = 0;
    stats.depth_window_start = state.now();
  }
  out.depth = std::max(stats.depth_previous_max, stats.depth_window_max);
  out.delay = state.input_delay;
  return true;
}

}  // namespace talvok
