/*
 * Takes the boost state from a main fighter and its partner when they switch. ChrTagReset runs
 * ChrClearBoost on the fighter and then on the partner, which passes the same object-kind test
 * again, before it moves the partner. Without a partner the notice and the goal event still go
 * out.
 */
#include "battle/tag_reset.h"

#include "battle/attach/attach_slot_timers.h"
#include "battle/btl_gauge.h"
#include "battle/chr_signals.h"
#include "battle/goal_events.h"
#include "battle/side_flags.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_side_meter.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr uint32_t kNotMain = kFighterCompanion | kFighterSharesOwnerVitals | kFighterSetupAlternative;
constexpr uint32_t kTagMember = 0x40000000;  // +24
constexpr int32_t kSwitchNotice = 36, kSwitchGoalEvent = 9;
constexpr float kEmptyGauge = -300.0f;

// With the tag-pair bit of the fighter's side set this is false, and neither the penalty level nor
// the suspend is touched.
bool tag_member_outside_rule(const FighterObject* f) {
  return ChrSideFlagSet(f) == 0 && (f->attach_flags & kTagMember) != 0;
}

}  // namespace

extern "C" {

int32_t ChrClearBoost(FighterObject* f, int32_t) {
  if (f == nullptr || (f->state_flags & kNotMain) != 0) return 0;
  ChrStatusRemoveKind(f, kChrBoostSlotKind);
  f->boost_timer = 0;
  if (ChrInBoostMode(f) != 0) BtlAddGauge(f, kEmptyGauge);
  ChrSetSideMeter(f, 0.0f);
  f->switch_posted = 0;
  f->tag_countdown = -1;
  f->tag_link = 0;
  f->partner_link = 0;
  if (tag_member_outside_rule(f)) ChrSetPenaltyLevel(f, 0);
  return 1;
}

void ChrTagReset(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kNotMain) != 0) return;
  FighterObject* p = ChrGetPartner(f);
  ChrClearBoost(f, 0);
  if (tag_member_outside_rule(f)) AttachSetSuspend(f);
  if (p != nullptr) {
    ChrClearBoost(p, 0);
    p->position[0] = f->position[0];
    p->position[1] = 0.0f;
    p->position[2] = f->position[2];
    // The model has its own root position, so the new place is handed to it as well.
    if (p->model != 0) {
      const SdkVec3 at = {p->position[0], p->position[1], p->position[2]};
      MdlSetRootPos(reinterpret_cast<ModelInstance*>(p->model), &at);
    }
  }
  BtlBroadcastNotice(kSwitchNotice, f->player);
  GoalNoteEvent(ChrGetTarget(f), kSwitchGoalEvent);
}

}  // extern "C"
