// Kind 101's step: a side's special panel slides out and back in to change the fighter it
// shows when the lead leaves the field and when it comes back.
#include "fighters/chr_slots.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/layout_tracks.h"

namespace {

constexpr uint32_t kSwitching = 0x100;  // status word 564: a tag switch runs
constexpr int32_t kHoldFrames = 6, kSlideFrames = 2, kWait = 2;
constexpr float kOutX[kHudSides] = {2, 411}, kInX[kHudSides] = {130, 283};

// One step of the slide state (user int 6) with its wait (user int 7).
void slide(LayoutPart* slot, int32_t side, bool lead_out) {
  int32_t& state = slot->user_int[hud::kSlideState];
  int32_t& wait = slot->user_int[hud::kSlideWait];
  if (lead_out) {
    switch (state) {
      case 0: LytPartTweenPosOut(slot, 0, kSlideFrames, kOutX[side]), wait = kWait, state = 1; break;
      case 1: state = 2; break;
      case 2: LytPartTweenPosOut(slot, 0, kSlideFrames, kInX[side]), state = 3; break;
      default: break;
    }
    return;
  }
  switch (state) {
    case 3: LytPartTweenPosOut(slot, 0, kSlideFrames, kOutX[side]), wait = kWait, state = 4; break;
    case 4:
      if (wait > 1) {
        --wait;
        break;
      }
      wait = 0;
      state = 5;
      break;
    case 5: LytPartTweenPosOut(slot, 0, kSlideFrames, kInX[side]), state = 0; break;
    default: break;
  }
}

}  // namespace

extern "C" void HudSpecialSlide(LayoutPart* part, SeqContext*, int32_t) {
  if (hud::four_players() || hud::hidden_by_rules()) return;
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return;
  for (int32_t side = 0; side < kHudSides; ++side) {
    const FighterObject* lead = ChrGetByPlayer(side);
    if (lead == nullptr) continue;
    const FighterObject* partner = ChrGetByPlayer(side + kHudSides);
    const uint32_t switching = lead->status[kFighterStatus564] | (partner != nullptr ? partner->status[kFighterStatus564] : 0);
    int32_t& hold = GameHud.slide_hold[side];
    if ((switching & kSwitching) != 0) {
      hold = kHoldFrames;
      continue;
    }
    if (hold > 0) --hold;
    if (hold == 0) slide(slots[side], side, (lead->state_flags & kFighterOffField) != 0);
  }
}
