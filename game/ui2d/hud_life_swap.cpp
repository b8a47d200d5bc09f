// Kind 100's step: after a tag switch the side's two life gauges trade places, the one in
// front at full size and the one behind at 75 percent.
#include "fighters/chr_slots.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/layout_tracks.h"

namespace {

constexpr uint32_t kSwitching = 0x100;  // status word 564: a tag switch runs
constexpr int32_t kHoldFrames = 6, kTweenFrames = 4;

struct Place {
  float x, y, percent;
};

// Per side: the gauge in front and the one behind.
constexpr Place kFront[kHudSides] = {{232, 20, 100}, {248, 20, 100}};
constexpr Place kBehind[kHudSides] = {{172, 8, 75}, {308, 8, 75}};

void move(LayoutPart* part, const Place& to) {
  LytPartTweenScale(part, 0, kTweenFrames, to.percent);
  LytPartTweenScale(part, 1, kTweenFrames, to.percent);
  LytPartTweenPosOut(part, 0, kTweenFrames, to.x);
  LytPartTweenPosOut(part, 1, kTweenFrames, to.y);
}

void swap_side(LayoutPart* const slots[kHudSlots], int32_t side) {
  const FighterObject* lead = ChrGetByPlayer(side);
  const FighterObject* partner = ChrGetByPlayer(side + kHudSides);
  if (lead == nullptr || partner == nullptr) return;
  int32_t& hold = GameHud.swap_hold[side];
  if (((lead->status[kFighterStatus564] | partner->status[kFighterStatus564]) & kSwitching) != 0) {
    hold = kHoldFrames;
    return;
  }
  if (hold > 0) --hold;
  if (hold != 0) return;
  LayoutPart* lead_part = slots[side];
  LayoutPart* partner_part = slots[side + kHudSides];
  const bool out = (lead->state_flags & kFighterOffField) != 0;
  if (out == (lead_part->user_int[hud::kSwapped] != 0)) return;
  lead_part->user_int[hud::kSwapped] = out ? 1 : 0;
  move(lead_part, out ? kBehind[side] : kFront[side]);
  move(partner_part, out ? kFront[side] : kBehind[side]);
  LayoutPart* const both[2] = {lead_part, partner_part};
  for (LayoutPart* p : both) p->user_int[hud::kTrail0] = p->user_int[hud::kTrail0 + 1] = 0;
}

}  // namespace

extern "C" void HudLifeSwap(LayoutPart* part, SeqContext*, int32_t) {
  if (hud::four_players() || hud::hidden_by_rules()) return;
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return;
  for (int32_t side = 0; side < kHudSides; ++side) {
    if (hud::has_partner(side)) swap_side(slots, side);
  }
}
