// The chain's own handlers between the events and the controls: the partner's hand-over, the
// hold event, the escape out of a hit, the buffered movement and a running command's re-entry.
#include "battle/btl_vitals.h"
#include "battle/pair_event.h"
#include "battle/side_flags.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_select_action.h"
#include "fighters/chr_words.h"
#include "fighters/fighter_traits.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr int32_t kWaitIn = 388, kSwitchIn = 387, kLinkedAction = 0x100000, kHoldEvent = 7, kHoldAction = 512;
constexpr int32_t kEscape = 54, kBufferedJump = 38;
constexpr uint32_t kHoldButtons = 0x3003FF0;  // +7036
constexpr uint32_t kEscapeButton = 0x2000000;  // +7056
constexpr uint32_t kNoRebind = 0x1000000;      // command flag
constexpr float kBoostEscape = 0.15f, kEscapeShare = 0.11f, kEscapeGauge = 0.75f;
constexpr int32_t kBoostEscapeTime = 120;

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
bool in_range(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }
bool after_escape_action(int32_t action) { return in_range(action, 394, 396); }

// Tests only and changes nothing, so the price and the status bits are left to ChrSelectEscape
// once every condition holds.
bool escape_allowed(const FighterObject* f) {
  if ((f->state_flags & kFighterKnockedOut) != 0 || ChrSideFlagSet(f) != 0) return false;
  if (any(ChrWordOf(f, 532), 0x3000000 | 0x8000) || any(ChrWordOf(f, 552), 0x40000)) return false;
  if (!any(f->input.long_latch, kEscapeButton) || BtlPairEvent()->kind != 0) return false;
  if (ChrCharHasTrait(f->character, kTraitNoEscape) != 0 || ChrHasRevival(f) != 0) return false;
  if (f->action == 37 || f->action == kBufferedJump || f->buffered_move == kBufferedJump) return false;
  if (after_escape_action(f->action)) return false;
  if (after_escape_action(f->previous_action) && any(ChrWordOf(f, 548), 0x200)) return false;
  const bool hit = any(ChrWordOf(f, 532), 0x100000) || any(ChrWordOf(f, 540), 0x200);
  // Actions 48 to 50 accept the escape just in frames 0 and 1, that is while motion_frame is below
  // 512.
  const bool early_recovery = in_range(f->action, 48, 50) && f->motion_frame / 256 <= 1;
  if (!hit && !early_recovery) return false;
  if (f->action == kEscape) return false;
  const float life = BtlLifeRatio(f);
  // In boost only life counts and must be above 15%; otherwise life above 11% and a gauge of at
  // least 75% are needed. With life at 0.13 and the gauge at 0.8 the escape passes outside boost
  // and fails in it.
  if (f->boost_active == 1 ? life <= kBoostEscape : life <= kEscapeShare || BtlGetGauge(f) < kEscapeGauge) return false;
  return !any(ChrWordOf(f, 532), 0x200000 | 0x400000) && !any(ChrWordOf(f, 560), 0x4000);
}

// The price of the escape, cut so that it never brings damage and pending damage to the
// maximum by itself: the fighter keeps at least 1 health; never below 0.
int32_t escape_cost(FighterObject* f) {
  const bool boost = f->boost_active == 1;
  int32_t cost = static_cast<int32_t>((boost ? kBoostEscape : kEscapeShare) * static_cast<float>(f->max_life));
  // Working out the price also lengthens boost, so this must run once per escape and only after
  // escape_allowed has passed.
  if (boost) f->boost_timer += kBoostEscapeTime;
  // With max_life 10000, damage 8000 and 1500 pending, room is 499, so a price of 1500 is cut to
  // 499.
  const int32_t room = f->max_life - f->damage - f->pending_damage - 1;
  if (cost > room) cost = room;
  return cost < 0 ? 0 : cost;
}

}  // namespace

extern "C" {

// Run by the fighter waiting in action 388, steered by the partner's tag_link. -1 means the step
// does not apply, 388 keeps waiting, and another answer is the action to enter.
int32_t ChrSwitchInStep(FighterObject* f) {
  if (ChrSideFlagSet(f) != 0) return -1;
  FighterObject* partner = ChrGetPartner(f);
  if (partner == nullptr || partner->character == 0 || f->action != kWaitIn) return -1;
  const int32_t link = partner->tag_link;
  // A link from 0x100000 up carries an action: 0x100005 answers 5. It is cleared so that it is
  // used once.
  if (link >= kLinkedAction) {
    partner->tag_link = 0;
    return link - kLinkedAction;
  }
  if (link != 1) return kWaitIn;
  // From here the fighter takes over the partner's damage and place. The model root is set along
  // with the position so that the two agree when the fighter appears.
  f->damage = partner->damage;
  for (int i = 0; i < 3; ++i) f->position[i] = partner->position[i];
  if (f->model != 0) {
    const SdkVec3 at = {f->position[0], f->position[1], f->position[2]};
    MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), &at);
  }
  ChrWord(f, 552) |= 0x400;
  // The two off-field flags change together, which leaves this fighter on the field and the
  // partner off it.
  partner->state_flags |= kFighterOffField;
  f->state_flags &= ~kFighterOffField;
  partner->tag_link = 0;
  return kSwitchIn;
}

int32_t ChrEventHoldStep(FighterObject* f) {
  const PairEventState* event = BtlPairEvent();
  if (event->kind != kHoldEvent || f->action != kHoldAction) return -1;
  // Bit 0 belongs to the fighter in the event's first slot and bit 1 to the other. The bits add up
  // over frames, so 3 means both have pressed.
  if (any(f->input.pressed, kHoldButtons)) GameEventBlock.event.clash_input |= f->slot == event->slots[0] ? 1u : 2u;
  return kHoldAction;
}

int32_t ChrSelectEscape(FighterObject* f) {
  if (!escape_allowed(f)) return -1;
  BtlAddPendingDamage(f, escape_cost(f));
  ChrWord(f, 560) &= ~(0x2u | 0x8u | 0x20u | 0x40u);
  // Takes away the free bit 0x1 and the hit bit 0x200 that escape_allowed accepts, and marks the
  // fighter busy with 0x2.
  ChrWord(f, 540) = (ChrWordOf(f, 540) & ~(0x1u | 0x200u | 0x800u)) | 0x2u;
  return kEscape;
}

// A buffered move is dropped in states that rule it out, kept while the fighter is merely not
// free, and spent when returned. Values other than 38 and 5 to 7 are left in place.
int32_t ChrTakeBufferedMove(FighterObject* f) {
  const int32_t move = f->buffered_move;
  const uint32_t s532 = ChrWordOf(f, 532);
  const bool free = any(ChrWordOf(f, 540), 0x1);
  if (move == kBufferedJump) {
    if (any(s532, 0x600018)) {
      f->buffered_move = -1;
      return -1;
    }
    if (!free) return -1;
    f->buffered_move = -1;
    return kBufferedJump;
  }
  if (!in_range(move, 5, 7)) return -1;
  if (any(s532, 0x100000 | 0x600000 | 0x2000)) {
    f->buffered_move = -1;
    return -1;
  }
  if (any(s532, 0x400) || in_range(f->action, 5, 7) || !free) return -1;
  f->buffered_move = -1;
  return move;
}

int32_t ChrSelectCommandReentry(FighterObject* f) {
  const uint32_t s532 = ChrWordOf(f, 532);
  const bool guard_stunned = any(s532, 0x100000) && !any(s532, 0x600000) && f->guard_stun > 0;
  const bool guarding = any(s532, 0x20000) && f->guard_stun_frames > 0;
  if (!guard_stunned && !guarding) return -1;
  // Test 0 must come first: test 4 has effects, as it can zero guard_stun_frames and mark the
  // fighter busy.
  if (ChrCommandConditions(f, 0) == 0 || ChrCommandConditions(f, 4) == 0) return -1;
  // Saved before binding, because ChrBindCommands sets matched_action back to -1.
  const int32_t action = f->matched_action;
  if ((f->matched_flags & kNoRebind) == 0) {
    ChrBindCommands(f, kChrBindAllKeeping);
    ChrBindActionTable(f, -1);
  }
  return action;
}

}  // extern "C"
