/*
 * Counts match wins in versus, outside online play and replays, as a first-to-N set and starts the
 * next set after one is won. count_set_match takes a match's winner, adds the win and marks the
 * set decided; sets_frame_step ends the set when the mode changes or replaces a decided one. Both
 * work on one static tracker, in which an active_length of 0 means that no set is running.
 */
#include "talvok/training/sets.h"

#include <cstdio>
#include <functional>

#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kVersusMode = 6;
constexpr kelprun::u32 kPlayer2Entry = 1;
constexpr kelprun::u64 kFramesBeforeNextSet = 300;

bool ask(const std::function<bool()>& hook) { return hook && hook(); }

// Clears the scores and the decision but carries the setting over, since assigning a fresh tracker
// would wipe it too.
void start_set(SetTracker& set, kelprun::u32 length) {
  const int setting = set.set_length_setting;
  set = SetTracker{};
  set.set_length_setting = setting;
  set.active_length = length;
}

const char* opponent_name(const SetTracker& set) { return set.p2_is_cpu ? "CPU" : "P2"; }

}  // namespace

SetTracker& set_tracker() {
  static SetTracker tracker;
  return tracker;
}

void reset_set_tracker() { set_tracker() = SetTracker{}; }

void count_set_match(const kelprun::GuestMemory& memory, int winner) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (ask(hooks.online_versus_active) || ask(hooks.replay_stream_active)) return;
  if (game_mode_word(memory) != kVersusMode) return;
  SetTracker& set = set_tracker();
  if (set.set_length_setting < 2) return;
  // The length is latched here: moving the setting from 3 to 5 leaves a running set first to 3.
  if (set.decided || set.active_length == 0) start_set(set, static_cast<kelprun::u32>(set.set_length_setting));
  if (winner != 0 && winner != 1) return;
  set.p2_is_cpu = player_is_cpu(memory, kPlayer2Entry);
  set.wins[winner] += 1;
  std::printf("[set] side %d won a match: P1 %d - %d %s, first to %u (frame %llu)\n", winner, set.wins[0], set.wins[1],
              opponent_name(set), set.active_length, static_cast<unsigned long long>(gpu_frame_number()));
  if (set.wins[winner] >= static_cast<int>(set.active_length)) {
    set.decided_frame = gpu_frame_number();
    set.decided = true;
    set.winner = winner;
    std::printf("[set] %s won the set %d-%d\n", winner == 0 ? "P1" : opponent_name(set), set.wins[winner],
                set.wins[1 - winner]);
  }
}

void sets_frame_step(const kelprun::GuestMemory& memory) {
  SetTracker& set = set_tracker();
  if (set.active_length == 0) return;
  if (game_mode_word(memory) != kVersusMode) {
    std::printf("[set] the game left versus: the set (P1 %d - %d) is over\n", set.wins[0], set.wins[1]);
    start_set(set, 0);
    return;
  }
  // A set decided at frame 1000 can give way here from frame 1301 on, once a battle is running and
  // still undecided.
  if (set.decided && gpu_frame_number() - set.decided_frame > kFramesBeforeNextSet && battle_in_progress(memory) &&
      !match_decided(memory)) {
    start_set(set, static_cast<kelprun::u32>(set.set_length_setting));
  }
}

}  // namespace talvok
