/*
 * Tells whether a fighter is in one of the cinematic actions, by scanning the four object slots in
 * guest memory. The answer and the last match are kept in one shared state, so later callers in a
 * frame get the stored result.
 */
#include "talvok/training/cinematic.h"

#include <algorithm>
#include <array>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/game_state.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kPlayState = 544;
constexpr u32 kAction = 1512;
constexpr u32 kActionFlags = 532;
constexpr u32 kCinematicFlag = 0x1000000;
constexpr int kHoldFrames = 2;
constexpr std::array<u32, 7> kCinematicActions = {54, 192, 193, 227, 229, 231, 4326};

bool cinematic_action(u32 action, u32 flags) {
  return std::find(kCinematicActions.begin(), kCinematicActions.end(), action) != kCinematicActions.end() ||
         (action >= 386 && action <= 389) || (flags & kCinematicFlag) != 0;
}

bool detect(const kelprun::GuestMemory& memory, CinematicState& state) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlot entry = object_slot(memory, slot);
    if (!entry.in_use || !fighter_object_in_ram(entry.object) || memory.load32(entry.object + kPlayState) == 0) continue;
    const u32 action = memory.load32(entry.object + kAction), flags = memory.load32(entry.object + kActionFlags);
    if (!cinematic_action(action, flags)) continue;
    state.slot = slot;
    state.action = action;
    state.flags = flags;
    state.hold = kHoldFrames;
    return true;
  }
  // No slot matches: a hold of 2 is counted down, so two more frames after the last match still
  // answer true, with that match's slot and action.
  if (state.hold <= 0) return false;
  --state.hold;
  return true;
}

}  // namespace

CinematicState& cinematic_state() {
  static CinematicState state;
  return state;
}

bool cinematic_showing(const kelprun::GuestMemory& memory, kelprun::u64 frame) {
  CinematicState& state = cinematic_state();
  // A second scan in the same frame would use up the hold early.
  if (state.frame == static_cast<kelprun::i64>(frame)) return state.answer;
  state.frame = static_cast<kelprun::i64>(frame);
  state.answer = detect(memory, state);
  return state.answer;
}

}  // namespace talvok
