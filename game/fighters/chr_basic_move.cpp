// The plain controls at the end of the selection chain: the partner call, the stick guard of
// four-player battles, jumps and the partner switch on the jump button, and the stick's moves.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/char_info.h"
#include "battle/goal_events.h"
#include "battle/side_flags.h"
#include "fighters/chr_buddy.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_pair_stopped.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_partner_switch.h"
#include "fighters/chr_select_action.h"
#include "fighters/chr_status.h"
#include "fighters/chr_words.h"
#include "fighters/fighter_traits.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kOutOfControl = 0x8FF3E020;  // +532
constexpr uint32_t kDirections = 0xF, kJumpButton = 0x20, kGuardButton = 0x2000000;
constexpr uint32_t kCallButtons = 0x1000000 | 0x2000000;  // +7052
constexpr int32_t kGuard = 36, kAirGuard = 39, kJump = 9, kAirJump = 10, kSwitch = 192, kPairSwitch = 193;
constexpr int32_t kAirJumpGoal = 11, kCallBuddy = 386, kCall = 389, kCallIn = 390, kWaiting = 19;
constexpr float kSwitchGauge = 1.5f, kCallGauge = 3.0f;
// Stick angles A and B and their tilts among the analog words (+7076, +7084; +7080, +7082).
constexpr int kAngleA = 4, kAngleB = 8, kTiltA = 6, kTiltB = 7;

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }

// Free to act: +540 bit 0x1, or a status slot's flag B 0x100 outside the uncontrolled states.
bool chr_free(const FighterObject* f) {
  if (any(ChrWordOf(f, 540), 0x1)) return true;
  return ChrStatusFlagsB(f, 0x100) != 0 && !any(ChrWordOf(f, 532), kOutOfControl) &&
         !any(ChrWordOf(f, 552), 0x10000000);
}

// The caller picks the +532 bits that count as off the ground: guard and partner call pass 0x18,
// jump and switch 0x28. Bit 0x4 of +540 rules it out for both.
bool on_ground(const FighterObject* f, uint32_t bits532) {
  return !any(ChrWordOf(f, 532), bits532) && !any(ChrWordOf(f, 540), 0x4);
}

// In wireless play with several consoles only the console that controls a fighter selects.
bool controlled_here(const FighterObject* f) {
  const uint32_t round = GameBattle.round_flags;
  if (GameBattle.game_mode != kGameModeWireless || AdhocGetLinkKind() != 2) return true;
  // Ownership matters only while round bit 0x1 is set and 0x4 and 0x8 are clear; otherwise each
  // console selects for every fighter.
  if (!any(round, 0x1) || any(round, 0x4 | 0x8)) return true;
  // The console that is not a guest also selects for fighters with a nonzero controller that
  // belong to other players.
  return f->player == AdhocGetOwnIndex() || (AdhocIsGuest() == 0 && f->controller != 0);
}

// Returns -2 when the guard has no say, so the chain goes on, and -1 when the fighter already
// guards, which ends the chain without restarting the action.
int32_t stick_guard(const FighterObject* f) {
  if (!any(f->input.held, kGuardButton) || (GameBattle.battle_flags & 0x80000000u) == 0) return -2;
  if (any(ChrWordOf(f, 552), 0x40000) || ChrCharHasTrait(f->character, kTraitNoGuard) != 0 || !chr_free(f)) return -2;
  const int32_t guard = on_ground(f, 0x18) ? kGuard : kAirGuard;
  return f->action == guard ? -1 : guard;
}

bool may_jump(const FighterObject* f) {
  const uint32_t s532 = ChrWordOf(f, 532);
  // The pair 0x500 blocks only when both bits are set; one of them alone still lets the fighter
  // jump.
  if (any(s532, 0x120260) || (s532 & 0x500) == 0x500 || any(s532, 0x2000)) return false;
  return !any(ChrWordOf(f, 552), 0x40000 | 0x100000);
}

// Only a fresh press counts here, while a ground jump also accepts the long latch. Bit 0x400000 of
// +560 overrides both the status block and the mark 0x10 that an earlier air jump left in +540.
bool air_jump_allowed(const FighterObject* f) {
  const uint32_t s560 = ChrWordOf(f, 560);
  if (!any(f->input.pressed, kJumpButton)) return false;
  if (ChrStatusFlagsB(f, 0x80) != 0 && !any(s560, 0x400000)) return false;
  return any(s560, 0x400000) || (!any(ChrWordOf(f, 540), 0x10) && !any(s560, 0x200000));
}

// -2 when nothing is decided.
int32_t jump_or_switch(FighterObject* f) {
  if (!may_jump(f)) return -2;
  bool press = any(f->input.pressed | f->input.long_latch, kJumpButton);
  if (press && ChrPartnerSwitchOn(f) != 0) {
    if (on_ground(f, 0x28) && BtlGetGauge(f) >= kSwitchGauge && ChrTestTimedState(f, 0x20000, -1) == 0 &&
        ChrTestTimedState(f, 0x100000, -1) == 0) {
      return ChrCharHasTrait(f->character, kTraitPairSwitch) != 0 ? kPairSwitch : kSwitch;
    }
    // With the partner switch on, the button belongs to the switch: when gauge, ground or timed
    // states refuse it, the press is dropped instead of becoming a jump.
    press = false;
  }
  if (!press || ProgCharHasFlag(f->character, 1) != 0 || ChrTestTimedState(f, 0x4000, -1) != 0) return -2;
  if (on_ground(f, 0x28)) {
    if (any(ChrWordOf(f, 556), 0x80)) return -2;
    // Bit 0x1 is the one chr_free reads first, so the fighter counts as free to act during the
    // jump.
    ChrWord(f, 540) |= 0x1;
    f->carried_speed = 0.0f;
    return kJump;
  }
  if (!air_jump_allowed(f)) return -2;
  // The goal event is noted when the air jump begins from another action, not when it is chosen
  // again during itself.
  if (f->action != kAirJump) GoalNoteEvent(f, kAirJumpGoal);
  // Sets the free bit 0x1 together with 0x10, the mark air_jump_allowed checks, so a second air
  // jump needs the override.
  ChrWord(f, 540) |= 0x11;
  return kAirJump;
}

// The hold-off after a stick flick: true while it holds the move back this frame.
bool stick_held(FighterObject* f) {
  int16_t& counter = f->input.stick_hold_off;
  if (counter == 0) return false;
  const int16_t* v = f->input.pad_values;
  int32_t d = v[kAngleA] - v[kAngleB];
  if (d < 0) d = -d;
  // Folds differences across the 0/360 seam: 359 and 1 differ by 358, which becomes -2. The result
  // can therefore be negative, and the tests below allow for that.
  if (d >= 351) d -= 360;
  // The hold-off lasts only while A is tilted and B is not; otherwise it is dropped.
  if (v[kTiltA] < 1 || v[kTiltB] >= 1) {
    counter = 0;
    return false;
  }
  // A counter of -1 has no time limit and holds until the angles differ by 2 or more.
  if (counter == -1) {
    if (d < 2) return true;
    counter = 0;
    return false;
  }
  // Counts up towards -1: from -3 it holds at -2 and -1, then falls under the rule above.
  if (counter < -1) {
    ++counter;
    return true;
  }
  // A positive counter holds only while the angles are equal: 2 gives two held frames, and a
  // difference ends it at once.
  if (d < 1 && d > -1) {
    --counter;
    return true;
  }
  counter = 0;
  return false;
}

int32_t stick_move(const FighterObject* f, uint32_t direction) {
  const uint32_t s532 = ChrWordOf(f, 532);
  int32_t action;
  switch (direction) {
    case 1: case 5: case 9: action = any(s532, 0x40000000 | 0x600 | 0x180 | 0x800) ? 16 : 7; break;
    case 2: case 6: case 10: action = any(s532, 0x600 | 0x40000180 | 0x800) ? 17 : 6; break;
    case 4: action = 2; break;
    case 8: action = f->action == 3 || f->action == 4 ? -1 : 1; break;
    default:
      // Reached by direction 0 and by mixes without a case, such as 3 or 12. Actions 1, 2, 16 and
      // 17 are left through 22, others go straight to 0.
      if (any(ChrWordOf(f, 552), 0x8000000) || any(s532, 0x40000000)) return -1;
      return f->action == 1 || f->action == 2 || f->action == 16 || f->action == 17 ? 22 : 0;
  }
  // chr_free lets a fighter with this status through, but a direction then starts no move.
  return ChrStatusFlagsB(f, 0x100) != 0 ? -1 : action;
}

bool callable_action(int32_t action) {
  return action == 0 || action == 1 || action == 2 || action == 16 || action == 17 || action == 36;
}

}  // namespace

extern "C" {

int32_t ChrSelectPartnerCall(FighterObject* f) {
  if (ChrInBoostMode(f) != 0 || !on_ground(f, 0x18)) return -1;
  if ((f->input.short_latch & kCallButtons) != kCallButtons || !any(GameBattle.round_flags, 0x2)) return -1;
  // One call button is also the guard button, so pressing it slightly early starts a guard. Frames
  // 0 to 2 of that guard, a motion_frame below 768, still accept the call.
  if (!chr_free(f) && !(f->action == kGuard && f->motion_frame / 256 < 3)) return -1;
  if (ChrPairStopped(f) != 0 || f->gauge < kCallGauge || ChrTestTimedState(f, 0x8000, -1) != 0) return -1;
  if (!callable_action(f->action)) return -1;
  const FighterObject* partner = ChrGetPartner(f);
  if (ChrSideFlagLowSet(f) != 0) {
    return partner != nullptr && partner->character == ChrGetBuddyCharId(f->character) ? kCallBuddy : kCall;
  }
  if (ChrSideFlagSet(f) != 0) return partner == nullptr || partner->action == kWaiting ? kCallIn : -1;
  f->cycle_hold = -1;
  return kCall;
}

int32_t ChrSelectBasicMove(FighterObject* f) {
  if (f->side_record != 0 && (*reinterpret_cast<const uint32_t*>(f->side_record) & 0x1) != 0) return -1;
  if (!controlled_here(f)) return -1;
  // The call is tried before the guard because its buttons include the guard button; the other way
  // round the guard would take the press. Here -1 means no call and the chain goes on, whereas the
  // next two steps use -2 for that.
  int32_t action = ChrSelectPartnerCall(f);
  if (action != -1) return action;
  action = stick_guard(f);
  if (action != -2) return action;
  action = jump_or_switch(f);
  if (action != -2) return action;
  if (any(ChrWordOf(f, 532), 0x8) || any(ChrWordOf(f, 540), 0x4) || any(ChrWordOf(f, 552), 0x40000 | 0x80000)) return -1;
  if (ChrStatusFlagsB(f, 0x400) != 0 || !chr_free(f)) return -1;
  // Called before the status branch below so that its counter moves on even in frames where the
  // result is not used.
  const bool held = stick_held(f);
  // Coming this far with +532 bit 0x8 and +540 bit 0x4 clear gives the air jump back.
  ChrWord(f, 540) &= ~0x10u;
  const uint32_t direction = ChrFilterInput(f, f->input.held) & kDirections;
  if (ChrStatusFlagsA(f, 0x200) != 0) {
    if (direction != 0) return 4;
    return any(ChrWordOf(f, 552), 0x8000000) ? -1 : 0;
  }
  return held ? -1 : stick_move(f, direction);
}

}  // extern "C"
