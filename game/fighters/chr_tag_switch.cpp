/*
 * Chooses the action by which a tag team's fighter leaves the field, enters it or jumps in to
 * assist, with -1 for no change. The off-field bit decides which of the two steps applies to a
 * fighter. The one that starts a switch raises its own switch_posted; its partner finds that mark
 * in its own step, clears both marks and moves the other way. A full side meter and a short
 * countdown after the button come before a switch.
 */
#include "fighters/chr_tag_switch.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/chr_pair_links.h"
#include "battle/goal_events.h"
#include "battle/pair_event.h"
#include "fighters/chr_pair_stopped.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_side_meter.h"
#include "fighters/chr_status.h"
#include "render3d/view/battle_camera.h"
#include "shared/fighter_object.h"

namespace {

constexpr float kMeterFull = 300.0f, kRestart = 150.0f, kRestartAfterHit = 100.0f, kMeterFill = 1.0f;
constexpr float kFullSentinel = 12345.0f, kOutPrice = 0.5f, kInPrice = 0.75f;
constexpr int32_t kMeterChannel = 3, kSwitchGoalEvent = 1, kMetersFullMode = 8;
constexpr uint32_t kOffField = 0x80000;         // +528
constexpr uint32_t kOffFieldBits = 0xD0;        // +552
constexpr uint32_t kTagButton = 0x1000000, kAssistButton = 0x2000000;  // +7036
constexpr uint32_t kKeepsPaidMark = 0x800 | 0x1000;                    // +564

// Takes the byte offset within the object, counted from +532 in words: 564 is index 8.
uint32_t s(const FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }
uint32_t& w(FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }

// Even player numbers test side flag 0x4 and odd ones 0x8.
bool tag_team(const FighterObject* f) { return (GameBattle.side_flags & ((f->player & 1) == 0 ? 0x4u : 0x8u)) != 0; }
bool off_field(const FighterObject* f) { return (f->state_flags & kOffField) != 0; }
bool hit_state(const FighterObject* f) { return (s(f, 532) & 0x100000) != 0; }
bool in_revival(const FighterObject* f) { return (s(f, 564) & 0x100000) != 0; }
bool within(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }
bool free_to_switch(int32_t action) { return within(action, 0, 2) || action == 16 || action == 17; }

int32_t camera_mode() {
  const BattleCamera* camera = BattleCameraCurrent();
  return camera != nullptr ? camera->mode : -1;
}

void leave_field(FighterObject* f) {
  f->state_flags |= kOffField;
  w(f, 552) |= kOffFieldBits;
}
void enter_field(FighterObject* f) {
  f->state_flags &= ~kOffField;
  w(f, 552) &= ~kOffFieldBits;
}

// Runs 3, 2, 1, 0, -1 and then rests at -1, so 0 lasts for a single step, the one in which a
// switch can start.
void count_down(FighterObject* f) { f->tag_countdown = f->tag_countdown < 0 ? -1 : f->tag_countdown - 1; }

void arm(FighterObject* f, FighterObject* p) {
  // Only one of the pair may hold a running countdown. Both react to the fielded fighter's button,
  // and the second to see it finds its partner's countdown at 0 or above and does not arm.
  if (f->tag_countdown == -1 && p->tag_countdown < 0) f->tag_countdown = 3, p->tag_countdown = -1;
}

// The answer to a posted switch: the paid mark from the answering fighter's hit state.
void mark_answer(FighterObject* f) {
  // With either bit set, the earlier paid mark stands and no goal event is noted.
  if ((s(f, 564) & kKeepsPaidMark) != 0) return;
  f->switch_paid = hit_state(f) ? 1 : 0;
  if (f->switch_paid != 0) GoalNoteEvent(f, kSwitchGoalEvent);
}

float clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// Whether F (the meter's owner) with partner P may switch with Q fielded; a hit-state switch
// pays its price, but only once nothing refuses it.
bool switch_ready(FighterObject* f, FighterObject* p, FighterObject* q, float price, bool partner_revival) {
  if (BtlPairEvent()->kind != 0) return false;
  if (ChrStatusFlagsB(f, 0x200000) != 0 || ChrStatusFlagsB(p, 0x200000) != 0) return false;
  if (ChrInSwitchAction(f) != 0 || ChrInSwitchAction(p) != 0 || ChrPairStopped(f) != 0) return false;
  if (in_revival(f) || (partner_revival && in_revival(p))) return false;
  if (ChrGetSideMeter(f) < kMeterFull) return false;
  const int32_t mode = camera_mode();
  const FighterObject* target = reinterpret_cast<const FighterObject*>(f->target);
  if ((s(q, 532) & 0x2000000) != 0 || (s(q, 560) & 0x40) != 0 || mode == 2 || mode == 11) return false;
  if (target != nullptr && (s(target, 564) & 0x100) != 0) return false;
  // From these actions the switch is free. Any other action needs the hit state and enough gauge
  // for the price.
  if (free_to_switch(q->action)) return true;
  if (!hit_state(q) || (s(q, 532) & 0x3000000) != 0 || BtlGetGauge(q) < price) return false;
  // Reached only after every refusal, so a refused switch costs nothing. The price goes into the
  // pending gauge: 0 less 0.5 leaves -0.5.
  q->pending_gauge = clamp(q->pending_gauge - price, -3.0f, 3.0f);
  q->switch_paid = 1;
  GoalNoteEvent(q, kSwitchGoalEvent);
  return true;
}

void fill_meter(FighterObject* f, FighterObject* p) {
  // The branches below still run after this, so a negative sentinel can empty the meter again.
  if (ChrStatusFlagsA(f, 0x2) != 0) ChrSetSideMeter(f, kMeterFull);
  const float a = AttachScaleByChannel(f, kMeterChannel, 1.0f), b = AttachScaleByChannel(p, kMeterChannel, 1.0f);
  // The full sentinel is tested first and wins when the two fighters carry opposite ones.
  if (a == kFullSentinel || b == kFullSentinel) {
    ChrSetSideMeter(f, kMeterFull);
  } else if (a == -kFullSentinel || b == -kFullSentinel) {
    ChrSetSideMeter(f, 0.0f);
  } else {
    // From 299 with a and b both 1, the sum 302 is held at 300.
    ChrSetSideMeter(f, clamp(ChrGetSideMeter(f) + kMeterFill + a + b, 0.0f, kMeterFull));
  }
  if (GameBattle.game_mode == kMetersFullMode && GameBattle.tag_meters_full != 0) {
    ChrSetSideMeter(f, kMeterFull);
    ChrSetSideMeter(p, kMeterFull);
  }
}

// The partner's link word: 1 the pair action, 0x100000 + n action n, 0 nothing (-2 here).
int32_t take_link(FighterObject* f, FighterObject* p) {
  const int32_t link = p->partner_link;
  // -2 rather than -1 means no link, because the caller returns -1 as its final answer and would
  // stop there.
  if (link == 0) return -2;
  if (link == 1) {
    p->partner_link = 0;
    return ChrTeamAttackAction(f);
  }
  if (link >= 0x100000) {
    p->partner_link = 0;
    // A link of 0x100005 asks for action 5. The word is zeroed first so that the request is served
    // once.
    return link - 0x100000;
  }
  // Other values stay in place and hold the caller at -1 for as long as they remain.
  return -1;
}

bool assist_ready(const FighterObject* f, const FighterObject* p) {
  // The button is read from the fielded partner, as the fighter itself is off the field. A
  // countdown at 0 belongs to the switch, so it rules out an assist.
  if (f->tag_countdown == 0 || (p->input.pressed & kAssistButton) == 0 || (s(p, 532) & 0x3008400) != 0) return false;
  const int32_t mode = camera_mode();
  return BtlPairEvent()->kind == 0 && (mode == 3 || mode == 4) && ChrGetSideMeter(f) >= kMeterFull;
}

}  // namespace

extern "C" {

int32_t BtlTagSwitchAllowed(const FighterObject* fighter) {
  return fighter != nullptr && (GameBattle.round_flags & 0x1) != 0 ? 1 : 0;
}

int32_t ChrInSwitchAction(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  return within(fighter->action, 394, 396) || (s(fighter, 544) & 0x1000) != 0 ? 1 : 0;
}

int32_t ChrSelectTagMove(FighterObject* fighter) {
  if (fighter == nullptr || !tag_team(fighter)) return -1;
  const int32_t out = ChrTagOutStep(fighter);
  return out != -1 ? out : ChrTagInStep(fighter);
}

int32_t ChrTagOutStep(FighterObject* f) {
  FighterObject* p = f != nullptr ? ChrGetPartner(f) : nullptr;
  if (p == nullptr || off_field(f)) return -1;
  // Comes before the round test, so the meter also moves while switching is not allowed. The step
  // in never fills it, which keeps the pair from filling it twice.
  fill_meter(f, p);
  if (f->action == kActionWaiting) return kActionFieldedWaiting;
  if (BtlTagSwitchAllowed(f) == 0) return -1;
  count_down(f);
  // The partner has already started coming in, so this answer skips the button, countdown and
  // readiness tests.
  if (p->switch_posted == 1) {
    f->switch_posted = p->switch_posted = 0;
    leave_field(f);
    if ((s(f, 564) & kKeepsPaidMark) == 0) {
      mark_answer(f);
      ChrSetSideMeter(f, f->switch_paid != 0 ? kRestartAfterHit : kRestart);
    }
    return kActionLeaveField;
  }
  if ((f->input.pressed & kTagButton) != 0) {
    // A press ends the step even when the countdown has just reached 0, so pressing again then
    // loses that chance.
    arm(f, p);
    return -1;
  }
  // switch_ready must stay last in this test because it charges the price when it agrees.
  if (f->tag_countdown != 0 || p->action != kActionWaiting || !switch_ready(f, p, f, kOutPrice, false)) return -1;
  f->switch_posted = 1;
  ChrSetSideMeter(f, f->switch_paid == 1 ? kRestartAfterHit : kRestart);
  leave_field(f);
  return kActionLeaveField;
}

int32_t ChrTagInStep(FighterObject* f) {
  if (f == nullptr || !off_field(f)) return -1;
  if (f->action == 0) return kActionLeaveStance;
  if (f->action == kActionLeaveStance || BtlTagSwitchAllowed(f) == 0) return -1;
  // These ranges hold the assist and switch actions, which must play out before the fighter is
  // sent back to waiting.
  if (within(f->action, 288, 303) || within(f->action, 384, 399)) return -1;
  if (f->action != kActionWaiting) return (s(f, 532) & 0x8000) != 0 ? -1 : kActionWaiting;
  FighterObject* p = ChrGetPartner(f);
  if (p == nullptr) return -1;
  count_down(f);
  const int32_t linked = take_link(f, p);
  if (linked != -2) return linked;
  if (p->switch_posted == 1) {
    f->switch_posted = p->switch_posted = 0;
    enter_field(f);
    mark_answer(f);
    return kActionEnterField;
  }
  if ((p->input.pressed & kTagButton) != 0) {
    arm(f, p);
    return -1;
  }
  // The fielded partner is both meter owner and payer here, at 0.75 instead of the 0.5 for
  // stepping out. The incoming fighter pays nothing, hence its cleared mark below.
  if (f->tag_countdown == 0 && switch_ready(f, p, p, kInPrice, true)) {
    f->switch_posted = 1;
    ChrSetSideMeter(f, p->switch_paid == 1 ? kRestartAfterHit : kRestart);
    f->switch_paid = 0;
    enter_field(f);
    return kActionEnterField;
  }
  if (!assist_ready(f, p)) return -1;
  // Drops any running countdown. The off-field bit stays set, so the assisting fighter keeps using
  // this step.
  f->tag_countdown = -1;
  ChrSetSideMeter(f, kRestart);
  return kActionAssist;
}

}  // extern "C"
