#include "fighters/chr_visible.h"

#include "battle/battle_state.h"
#include "core/spine/game_records.h"

namespace {

// The slots' display modes are words 20-31 of the game state record (0x08BB73E0).
constexpr int kDisplayModeWord = 20;
constexpr int kDisplaySlots = 12;
constexpr uint32_t kHitStopShown = 0x800000, kAllHidden = 0x1000000, kOthersHidden = 0x2000000;
constexpr uint32_t kHitStopKeepsShown = 0x1000000;  // in +564
constexpr uint32_t kHiddenStates = 0x400080;        // in +528
constexpr uint32_t kHiddenStatus = 0x3;             // in +552

// The slot's display mode hides it (modes 0 and 2).
bool display_hides(const FighterObject* f) {
  if (f->slot < 0 || f->slot >= kDisplaySlots) return false;
  const uint32_t mode = GameState.words[kDisplayModeWord + f->slot];
  return mode == 0 || mode == 2;
}

}  // namespace

extern "C" {

// 0 at the first rule that hides the fighter.
int ChrIsVisible(const FighterObject* f) {
  if (f == nullptr || display_hides(f)) return 0;
  const uint32_t round = GameBattle.round_flags;
  if ((round & kHitStopShown) != 0 && f->hit_stop != 0 && (f->status[kFighterStatus564] & kHitStopKeepsShown) == 0) {
    return 0;
  }
  if ((round & kAllHidden) != 0) return 0;
  if ((round & kOthersHidden) != 0 && f->team != 0) return 0;
  if ((f->state_flags & kHiddenStates) != 0) return 0;
  return (f->status[kFighterStatus552] & kHiddenStatus) == 0 ? 1 : 0;
}

int ChrIsShownFor(const FighterObject* f, uint32_t mask) {
  if (f == nullptr || display_hides(f) || (f->state_flags & kHiddenStates) != 0) return 0;
  return (f->status[kFighterStatus552] & mask) == 0 ? 1 : 0;
}

}  // extern "C"
