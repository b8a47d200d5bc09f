/*
 * Gathers the player's status and the speed label into one value for the banner; the label is
 * empty at normal speed, so the banner has no speed to show then.
 */
#include "talvok/host_replay_menu/replay_banner_view.h"

#include "talvok/host_replay_menu/replay_speed.h"
#include "talvok/replay/replay.h"

namespace talvok {

ReplayBanner replay_banner_view() {
  const ReplayPlayerStatus status = replay_player_status();
  ReplayBanner banner;
  banner.state = status.state;
  banner.tick = status.tick;
  banner.ticks = status.ticks;
  banner.rate = status.rate;
  banner.save_offered = status.save_offered;
  banner.saved = status.saved;
  banner.speed_label = replay_speed_label();
  return banner;
}

}  // namespace talvok
