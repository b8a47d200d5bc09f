/*
 * Holds the check words computed for a tick against the recorded ones and reports playback as
 * stopped when they differ. Words that had to wait for their tick to be confirmed come through
 * verify_pending_checks, which passes them on from the front of the pending map. The counters, the
 * player's message and that map live in replay_state().
 */
#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "game_values.h"
#include "kelprun/runtime.h"
#include "guest_words.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/replay/replay_links.h"
#include "tick_stream.h"

namespace talvok {
namespace {

// The fighter words a mismatch prints for each slot whose check word differs.
constexpr u32 kSlotWordOffsets[] = {1280, 1284, 1288, 1328, 1512, 3340, 3268, 532};

// Covers the four slots only, so a difference confined to the fifth check word prints no line
// here.
void print_slot_words(const kelprun::GuestMemory& memory, const CheckWords& recorded, const CheckWords& now) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords s = replay_object_slot(memory, slot);
    if (recorded[slot] == now[slot] || !s.in_use) continue;
    std::printf("[replay] slot %u words now:", slot);
    for (u32 offset : kSlotWordOffsets) std::printf(" %08x", guest_word(memory, s.fighter + offset));
    std::printf("\n");
  }
}

}  // namespace

void compare_check_words(const kelprun::GuestMemory& memory, u64 t, const CheckWords& words, bool from_tick_end) {
  ReplayModuleState& s = replay_state();
  const auto& links = replay_links();
  if (links.netplay_note_check_words) links.netplay_note_check_words(t, words);
  if (s.online) {
    ++s.checks;
    return;
  }
  const auto found = s.played.check_words.find(t);
  if (found == s.played.check_words.end()) return;
  ++s.checks;
  if (online_versus_on() || found->second == words) return;
  ++s.different;
  const CheckWords& r = found->second;
  char text[200];
  std::snprintf(text, sizeof text,
                "tick %u: recorded %08x %08x %08x %08x %08x, now %08x %08x %08x %08x %08x", static_cast<u32>(t), r[0],
                r[1], r[2], r[3], r[4], words[0], words[1], words[2], words[3], words[4]);
  std::cout << "[replay] not the same at " << text << std::endl;
  if (from_tick_end) print_slot_words(memory, r, words);
  std::fflush(stdout);
  // A recording with rate 0 would otherwise divide by zero below. At rate 60, tick 630 is reported
  // as 10 s.
  const u32 rate = s.played.rate == 0 ? 1 : s.played.rate;
  s.player_message =
      "The replay does not match this build: the match went another way at " + std::to_string(t / rate) + " s.";
  playback_report(PlayerState::Stopped, "stopped: the game is not where the recording was");
}

void verify_pending_checks(u64 confirmed) {
  ReplayModuleState& s = replay_state();
  if (s.runtime == nullptr) return;
  // The player state is read again each round, so once a mismatch has ended playback the later
  // entries stay in the map.
  while (!s.pending_checks.empty() && s.pending_checks.begin()->first <= confirmed &&
         s.player_state == PlayerState::Playing) {
    // The entry is copied out, not referenced, because the erase that follows destroys it.
    const auto [tick, words] = *s.pending_checks.begin();
    s.pending_checks.erase(s.pending_checks.begin());
    // Passes false because memory may have moved past this tick by the time it is confirmed, and
    // slot words printed now would then not belong to it.
    compare_check_words(s.runtime->memory, tick, words, false);
  }
}

}  // namespace talvok
