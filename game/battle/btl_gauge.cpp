/*
 * Runs the special gauge in two stages: gains and costs gather in pending_gauge, and BtlGaugeStep
 * later moves them into the gauge. The gauge mode is a status flag paired with a status slot, and
 * it ends when either the gauge or the slot runs out. While a team member is in that mode or under
 * the lock that follows it, the team's gains are refused but costs still go through.
 */
#include "battle/btl_gauge.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/chr_signals.h"
#include "battle/gauge_notices.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"

namespace {

constexpr float kPendingTop = 3.0f;
constexpr uint32_t kGaugeModes = 0x18000, kGaugeModeA = 0x10000, kGaugeModeB = 0x8000;  // +560
constexpr int32_t kGaugeSlotKind = 1, kTrainingMode = 8, kGaugeModeLock = 60, kGaugeModeEndEvent = 15;
constexpr uint32_t kCompanion = 0x8;

FighterObject* owner_or_self(FighterObject* f) {
  FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : f;
}

// The fighter whose vitals block serves this one.
FighterObject* block_owner(FighterObject* f) {
  return (f->state_flags & kFighterSharesOwnerVitals) != 0 ? owner_or_self(f) : f;
}

bool in_gauge_mode(const FighterObject* f) { return (f->status[kFighterStatus560] & kGaugeModes) != 0; }

float clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

extern "C" {

int32_t BtlGaugeGainAllowed(const FighterObject* f) {
  for (const TeamListNode* node = ChrTeamFirstNode(f->team); node != nullptr; node = node->next) {
    const FighterObject* m = node->object;
    if (m != nullptr && (in_gauge_mode(m) || m->gauge_mode_lock > 0)) return 0;
  }
  return 1;
}

void BtlAddGauge(FighterObject* f, float x) {
  if (f == nullptr) return;
  float c = 1.0f, r = 1.0f;
  if (x > 0.0f) {
    // Taken before f becomes the owner, so the scale and the life bonus are those of the fighter
    // that was passed in.
    c = ChrStatusScaleC(f);
    r = BtlLifeRatio(f);
  }
  if ((f->state_flags & kCompanion) != 0) f = owner_or_self(f);
  f = block_owner(f);
  if (x > 0.0f) {
    if (BtlGaugeGainAllowed(f) == 0) return;
    x *= c;
    // The bands are tested from the lowest up: a ratio of 0.4 fails the first test and gets 1.2,
    // and from 0.75 upward there is no bonus.
    if (r < 0.25f) {
      x *= 1.3f;
    } else if (r < 0.5f) {
      x *= 1.2f;
    } else if (r < 0.75f) {
      x *= 1.1f;
    }
    x += AttachScaleByChannel(f, 18, x);
  }
  f->pending_gauge = clamp(f->pending_gauge + x, -kPendingTop, kPendingTop);
}

void BtlGaugeStep(FighterObject* f) {
  if (f == nullptr) return;
  FighterObject* g = block_owner(f);
  const float before = g->gauge;
  g->gauge = clamp(g->gauge + f->pending_gauge, 0.0f, f->gauge_max);
  // Emptied once applied, or the same change would count again at the next step.
  f->pending_gauge = 0.0f;
  if (GameBattle.game_mode == kTrainingMode && GameBattle.infinite_gauge != 0) g->gauge = g->gauge_max;
  if (in_gauge_mode(f)) {
    // The gauge is cut to whole thousandths before the test, so a remainder of 0.0009 becomes 0
    // and counts as spent.
    const bool spent = 0.001f * static_cast<float>(static_cast<int32_t>(1000.0f * g->gauge)) <= 0.0f ||
                       ChrStatusFind(f, kGaugeSlotKind) == nullptr;
    const bool may_end = (f->status[kFighterStatus532] & 0x2000) == 0 || (f->status[kFighterStatus556] & 0x400) != 0;
    if (spent && may_end) ChrEndGaugeMode(f);
  }
  // The value from before the change goes along with the updated block.
  if ((f->state_flags & kCompanion) == 0) GaugeNoticeCheck(g, before);
}

void ChrStartGaugeMode(FighterObject* f, int32_t m) {
  // A second start is ignored, so the running mode keeps its kind and its slot.
  if (f == nullptr || in_gauge_mode(f)) return;
  f->status[kFighterStatus560] |= m == 1 ? kGaugeModeA : kGaugeModeB;
  // The mode flag is already set if no slot is returned; the checks for a missing slot then end
  // the mode.
  if (FighterStatusSlot* slot = ChrStatusAdd(f, kGaugeSlotKind, 0, 0)) {
    slot->flags |= 0x800;
    slot->value_b = m == 1 ? -0.0125f : -0.01f;
  }
  auto* opponent = reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(f->target));
  // The opponent's count is only ever lowered: 3 or more becomes 2, smaller values stay.
  if (opponent != nullptr && opponent->combo_taken[2] >= 3) opponent->combo_taken[2] = 2;
}

void ChrEndGaugeMode(FighterObject* f) {
  if (f == nullptr || !in_gauge_mode(f)) return;
  f->status[kFighterStatus560] &= ~kGaugeModes;
  // The lock takes over from the flag just cleared, so BtlGaugeGainAllowed goes on refusing the
  // team's gains while it is above 0.
  f->gauge_mode_lock = kGaugeModeLock;
  ChrStatusClear(ChrStatusFind(f, kGaugeSlotKind));
  BtlPostEvent(kGaugeModeEndEvent, f->slot, 0);
}

void ChrCheckGaugeMode(FighterObject* f) {
  if (f == nullptr) return;
  // This bit skips one check and is used up by it; the next call tests the mode normally.
  if ((f->status[kFighterStatus556] & 0x200) != 0) {
    f->status[kFighterStatus556] &= ~0x200u;
    return;
  }
  if (!in_gauge_mode(f)) return;
  if ((f->status[kFighterStatus540] & 0x200000) != 0 && (f->matched_flags & 0x8) != 0) return;
  // Uses the block owner's gauge but the fighter's own slot, as the mode flag and slot belong to
  // the fighter itself.
  if (block_owner(f)->gauge <= 0.0f || ChrStatusFind(f, kGaugeSlotKind) == nullptr) ChrEndGaugeMode(f);
}

}  // extern "C"
