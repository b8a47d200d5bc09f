/*
 * Decides whether a defender guards an incoming attack, as a chain of tests where the first that
 * settles it wins. BtlIsGuarded handles guard modes, status and the attack's reactions, then asks
 * one of two helpers, depending on whether the defender is already in the guarding state. Besides
 * the answer, auto_guard may note a goal event, so asking twice about one contact can note it
 * twice.
 */
#include "battle/hits/guard.h"

#include "battle/battle_state.h"
#include "battle/goal_events.h"
#include "fighters/chr_keeps_combo.h"
#include "fighters/chr_status.h"
#include "network/adhoc_link.h"

namespace {

// +532 bits.
constexpr uint32_t kAirStates = 0x18, kGuarding = 0x20000, kLowGuardState = 0x40000, kHighGuardState = 0x80000;
constexpr uint32_t kAirborne = 0x4;                   // +540
constexpr uint32_t kUnguardable = 0x80, kGuardRules = 0x100;  // flags B
constexpr uint32_t kAutoGuard = 0x10;                  // attachment flags
constexpr uint32_t kGuardBit = 0x4, kSecondGuardBit = 0x2000000, kCrouchBit = 0x2;  // input
constexpr uint32_t kGuardBreakable = 0x800;            // status flags A
constexpr uint32_t kNoGuardTimed = 0x40000;
constexpr int32_t kAlwaysGuard = 6, kNeverGuard = 7, kNoGuard = 8, kGuardAfterHit = 4, kGuardAll = 1;
constexpr int32_t kGuardReaction = 11, kAutoGuardGoal = 10, kLinkedMode = 7, kSeveralConsoles = 2;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

bool linked_play() { return GameBattle.game_mode == kLinkedMode && AdhocGetLinkKind() == kSeveralConsoles; }

uint32_t held(const FighterObject* d) { return d->input.held; }

bool guard_held(const FighterObject* d) {
  return (held(d) & kGuardBit) != 0 || (four_players() && (held(d) & kSecondGuardBit) != 0);
}

// The automatic guard of an attachment: goal event 10 unless the guard is held anyway.
bool auto_guard(FighterObject* d, bool either_bit) {
  if ((d->attach_flags & kAutoGuard) == 0) return false;
  const bool pressed = either_bit ? guard_held(d) : (held(d) & kGuardBit) != 0;
  if (!pressed) GoalNoteEvent(d, kAutoGuardGoal);
  return true;
}

int32_t guard_mode(const FighterObject* d) { return d->team_presets[0]; }

bool guards_standing(FighterObject* d, const HitVolumeSet* s) {
  if (ChrCanGuardState(d) == 0) return false;
  // Attacks with kGuardRules skip the automatic guards, leaving only the held input or the
  // linked-play actions.
  if ((s->flags_b & kGuardRules) == 0) {
    if (auto_guard(d, true)) return true;
    const int32_t mode = guard_mode(d);
    if ((mode == kGuardAfterHit && d->guard_recovery > 0) || mode == kGuardAll) return true;
  }
  if (guard_held(d)) return true;
  return linked_play() && (d->action == 2 || d->action == 36);
}

bool guards_while_guarding(FighterObject* d, const HitVolumeSet* s) {
  // Unlike in guards_standing, the attachment's guard is tried before kGuardRules is looked at,
  // and only the first guard bit counts as held.
  if (auto_guard(d, false)) return true;
  const int32_t mode = guard_mode(d);
  if ((s->flags_b & kGuardRules) == 0 && (mode == kGuardAfterHit || mode == kAlwaysGuard || mode == kGuardAll))
    return true;
  const bool crouching = (held(d) & kCrouchBit) != 0;
  // Height 2 must be guarded crouching, height 1 not crouching, and height 0 either way.
  switch (s->height_class) {
    case 2: return crouching;
    case 1: return !crouching;
    case 0: return true;
    default: return linked_play();
  }
}

}  // namespace

extern "C" {

int32_t BtlIsGuarded(FighterObject* d, const HitVolumeSet* s) {
  const int32_t mode = guard_mode(d);
  if (mode == kAlwaysGuard) return 1;
  if (mode == kNeverGuard) return 0;
  if (ChrStatusFlagsA(d, kGuardBreakable) != 0) return 0;
  const uint32_t w532 = d->status[kFighterStatus532];
  const bool in_air = (d->status[kFighterStatus540] & kAirborne) != 0 || (w532 & kAirStates) != 0;
  // Reaction 11 in the air or ground slot makes the attack guarded before the timed state and the
  // unguardable flag are tested.
  if ((in_air ? s->reactions[2] : s->reactions[0]) == kGuardReaction) return 1;
  if (ChrTestTimedState(d, kNoGuardTimed, -1) == 1 || (s->flags_b & kUnguardable) != 0) return 0;
  const int32_t height = s->height_class;
  // These states guard by height without any input, and come before the kNoGuard test, so that
  // mode does not switch them off.
  if (((w532 & kLowGuardState) != 0 && (height == 0 || height == 1)) ||
      ((w532 & kHighGuardState) != 0 && height == 2))
    return 1;
  if (mode == kNoGuard) return 0;
  return ((w532 & kGuarding) == 0 ? guards_standing(d, s) : guards_while_guarding(d, s)) ? 1 : 0;
}

}  // extern "C"
