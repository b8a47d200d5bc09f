/*
 * Gives the rest of local play plain answers from hooks that may not be set. The hook is looked up
 * and tested on each call; without it the frame is 0, the window counts as closed, the tick is -1,
 * nothing is resimulating, all four slots are local and no online royale runs.
 */
#include "local_context.h"

#include <cstdio>

#include "talvok/ctrl/input_hooks.h"
#include "talvok/local_play/local_play_hooks.h"
#include "talvok/local_play/local_players.h"

namespace talvok {

namespace local_context {

kelprun::u64 frame() {
  const InputHooks& hooks = input_hooks();
  return hooks.gpu_frame ? hooks.gpu_frame() : 0;
}

bool window_open() {
  const InputHooks& hooks = input_hooks();
  return hooks.host_window_open && hooks.host_window_open();
}

kelprun::i64 replay_tick() {
  const InputHooks& hooks = input_hooks();
  return hooks.replay_current_tick ? hooks.replay_current_tick() : -1;
}

bool rollback_resimulating() {
  const InputHooks& hooks = input_hooks();
  return hooks.rollback_resimulating && hooks.rollback_resimulating();
}

bool within(kelprun::u64 then, kelprun::u64 frames) {
  const kelprun::u64 now = frame();
  // The test now >= then must stand before the subtraction, which is unsigned and would wrap. With
  // then 10 and frames 2, frames 10 to 12 are within and 13 is not.
  return then != kNeverFrame && now >= then && now - then <= frames;
}

void log_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace local_context

kelprun::u32 local_slot_mask() {
  const LocalPlayHooks& hooks = local_play_hooks();
  return hooks.netplay_slot_mask ? hooks.netplay_slot_mask() : 0xF;
}

bool online_royale_active() {
  const LocalPlayHooks& hooks = local_play_hooks();
  return hooks.online_royale_active && hooks.online_royale_active();
}

}  // namespace talvok
