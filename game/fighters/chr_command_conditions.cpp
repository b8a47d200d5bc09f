// The six condition tests of the matched command against the fighter's state, and the
// cancel window of the current attack.
#include "fighters/chr_conditions.h"

#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/btl_vitals.h"
#include "battle/pair_event.h"
#include "battle/side_flags.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kRoundOver = 0x20004;
constexpr uint32_t kFirstFrames = 0x800000, kStartsWithoutFreedom = 0x4000000, kAlwaysCancels = 0x100000;
constexpr uint32_t kFree = 0x1, kBusy = 0x2;

uint32_t word(const FighterObject* f, int32_t w) { return f->status[w]; }
bool airborne(const FighterObject* f) { return (word(f, kFighterStatus540) & 0x4) != 0; }
int32_t action_frames(const FighterObject* f) { return f->motion_frame / 256; }

// Some of the first mask, none of the second, not all of the third (0: no test).
bool triple_passes(uint32_t value, const uint32_t (&m)[3]) {
  // For masks 0x6, 0x8 and 0x30 the value 0x12 passes: it has 0x2, lacks 0x8 and holds only half
  // of 0x30. The value 0x32 fails on the last mask.
  if (m[0] != 0 && (value & m[0]) == 0) return false;
  if (m[1] != 0 && (value & m[1]) != 0) return false;
  return m[2] == 0 || (value & m[2]) != m[2];
}

// The status flags are asked for with all bits, since the masks choose among them afterwards. One
// failing triple rejects the command.
bool masks_pass(const FighterObject* f) {
  const CommandParams& p = f->command_params;
  const uint32_t words[7] = {word(f, kFighterStatus532), word(f, kFighterStatus540), word(f, kFighterStatus548),
                             word(f, kFighterStatus560), word(f, kFighterStatus560), ChrStatusFlagsA(f, ~0u),
                             ChrStatusFlagsB(f, ~0u)};
  for (int32_t k = 0; k < 7; ++k) {
    if (!triple_passes(words[k], p.masks[k])) return false;
  }
  return true;
}

bool extra_tests_pass(FighterObject* f) {
  const uint32_t extra = f->command_params.extra;
  if ((extra & 0x1) != 0 && (GameBattle.round_flags & kRoundOver) != 0) return false;
  // Bit 0x2 chooses the test: with it ChrCommandGate must pass, without it status flag B 0x400
  // must be absent.
  if ((extra & 0x2) != 0 ? ChrCommandGate(f) == 0 : ChrStatusFlagsB(f, 0x400) != 0) return false;
  const auto* thrown = reinterpret_cast<const FighterObject*>(f->hold_link);
  return (extra & 0x4) == 0 || thrown == nullptr || (thrown->state_flags & kFighterCompanion) == 0;
}

// The ground flag is looked at first, so a command with both flags needs the ground here, and one
// with neither fails.
bool ground_and_start_kind_pass(const FighterObject* f, uint32_t flags) {
  const bool aloft = (word(f, kFighterStatus532) & 0x8) != 0 || airborne(f);
  if ((flags & kCommandGround) != 0) {
    if (aloft) return false;
  } else if ((flags & kCommandAir) == 0 || !aloft) {
    return false;
  }
  const uint32_t s552 = word(f, kFighterStatus552), s532 = word(f, kFighterStatus532);
  // Only exactly one of the bits 1, 2 and 8 brings an extra test; a mix such as 3 falls to the
  // default and passes.
  switch (flags & 0xB) {
    case 1:
      return (flags & (kStartsWithoutFreedom | kFirstFrames)) != 0 || (word(f, kFighterStatus540) & kFree) != 0;
    case 2:
      return (s552 & 0x200000) == 0 && ChrStatusFlagsB(f, 0x1000) == 0 && ((s532 & 0x4000) == 0 || (flags & kFirstFrames) != 0);
    case 8:
      return (s552 & 0x200000) == 0 && ChrStatusFlagsB(f, 0x1000) == 0 && (s532 & 0x8000) == 0;
    default:
      return true;
  }
}

bool may_start(FighterObject* f) {
  const CommandParams& p = f->command_params;
  // -1 is what the matcher leaves when no command is matched or the match has run out.
  const int32_t action = f->matched_action;
  const uint32_t flags = f->matched_flags;
  if (action == -1 || (word(f, kFighterStatus532) & 0x8000) != 0 || (word(f, kFighterStatus552) & 0x40000) != 0) return false;
  if (!masks_pass(f)) return false;
  if (action < 224 && action != 5 && ChrTestTimedState(f, 0x20000, kChrAllTimedStates) != 0) return false;
  // Either bit of 0x18000 in +560 waives the gauge minimum, as it does for the matcher's gauge op.
  if ((word(f, kFighterStatus560) & 0x18000) == 0 && BtlGetGauge(f) < p.gauge_minimum) return false;
  if (p.stance >= 0 && f->stance != p.stance) return false;
  if (p.required_kind >= 0 && ChrStatusFind(f, p.required_kind) == nullptr) return false;
  if (p.forbidden_kind >= 0 && ChrStatusFind(f, p.forbidden_kind) != nullptr) return false;
  if (!extra_tests_pass(f)) return false;
  if ((flags & kStartsWithoutFreedom) != 0 && ((word(f, kFighterStatus552) & 0x80000) != 0 || ChrStatusFlagsB(f, 0x100) != 0)) {
    return false;
  }
  return ground_and_start_kind_pass(f, flags);
}

// The command starts: the fighter is busy and the match spent.
int32_t start(FighterObject* f) {
  f->status[kFighterStatus540] = (f->status[kFighterStatus540] & ~kFree) | kBusy;
  // At 0 the next ChrMatchCommands forgets the match, while matched_action can still be read for
  // the rest of this frame.
  f->matched_frames = 0;
  // first_frames_pass demands kCommandBuffered, so such a command spends it and cannot follow
  // itself until the flag is set again. Other starts set it.
  if ((f->matched_flags & kFirstFrames) != 0) {
    f->command_flags &= ~kCommandBuffered;
  } else {
    f->command_flags |= kCommandBuffered;
  }
  return f->matched_action != 0 ? 1 : 0;
}

// May add score, so it belongs right before a start and should not be called just to ask.
bool plain_start_passes(FighterObject* f) {
  const uint32_t flags = f->matched_flags;
  if ((flags & 0x3E00) != 0) return false;
  // From action 9 or 11 the command may not go straight back into the action that came before.
  if ((f->action == 9 || f->action == 11) && f->matched_action == f->previous_action) return false;
  if ((word(f, kFighterStatus532) & 0x20000000) != 0 && (flags & 0xE) != 0) BtlAddScore(f, 500, 1, 1);
  return true;
}

bool first_frames_pass(FighterObject* f) {
  if ((f->matched_flags & kFirstFrames) == 0 || action_frames(f) >= 2) return false;
  if ((word(f, kFighterStatus540) & 0x40000) == 0 || (word(f, kFighterStatus532) & 0x1000000) != 0) return false;
  if ((word(f, kFighterStatus552) & 0x1000000) != 0 || (f->command_flags & kCommandBuffered) == 0) return false;
  // Comes last so that the score is added only when the tests for the first two frames have
  // passed.
  return plain_start_passes(f);
}

// Apart from the 0x8000 commands, a 1 from here does not call start: the fighter is not marked
// busy and the match is not spent, which leaves the cost and the marks to the caller.
int32_t guard_cancel(FighterObject* f) {
  const uint32_t flags = f->matched_flags, s532 = word(f, kFighterStatus532);
  if ((s532 & 0x2000) == 0 || (s532 & 0x1008000) != 0 || (word(f, kFighterStatus556) & 0x40000000) != 0) return 0;
  if ((flags & 0x3900) != 0) return 0;
  // A command with 0x8000 is settled here alone and never reaches the boost or gauge cases below.
  if ((flags & 0x8000) != 0) {
    return (word(f, kFighterStatus560) & 0x2000) != 0 && ChrCancelReady(f) != 0 ? start(f) : 0;
  }
  if (GameEventBlock.event.boost_override != 0 && (f->attack_set.flags_a & 0x80000) != 0) return 1;
  if (ChrHasBoostSlot(f) != 0) return 1;
  const PairEventState& event = GameEventBlock.event;
  // Without a boost slot the button must be pressed this frame, on the ground and outside any pair
  // event, and the gauge must be above the cost; a gauge equal to it is refused.
  return ChrSideFlagSet(f) == 0 && (f->input.pressed & 0x2000000) != 0 && f->action != 54 && event.kind == 0 &&
                 event.pending_kind == 0 && BtlGetGauge(f) > ChrUsageCost(f) && (s532 & 0x8) == 0 && !airborne(f) &&
                 f->action != 176 && f->action != 177
             ? 1
             : 0;
}

bool escape_passes(FighterObject* f) {
  const uint32_t flags = f->matched_flags, s532 = word(f, kFighterStatus532);
  if ((f->state_flags & kFighterKnockedOut) != 0 || (s532 & 0xF20000) == 0) return false;
  if ((word(f, kFighterStatus540) & 0x200) != 0 || (s532 & 0xA000000) != 0 || (flags & 0xE3800) == 0) return false;
  // One bit of either pair is enough. What is left needs 0x20800 and a guard that still has stun
  // frames.
  if ((flags & (0x41000 | 0x82000)) != 0) return true;
  if ((flags & 0x20800) == 0 || (s532 & 0x20000) == 0 || f->guard_stun_frames <= 0) return false;
  // Ends the guard stun, so asking again in the same frame fails at the test above.
  f->guard_stun_frames = 0;
  if ((flags & 0x10000000) != 0) BtlAddScore(f, 800, 1, 1);
  return true;
}

bool cancel_passes(FighterObject* f) {
  const uint32_t flags = f->matched_flags;
  if ((word(f, kFighterStatus560) & 0x2000) != 0) {
    const bool by_state = (flags & 0x10400) != 0 && (word(f, kFighterStatus532) & 0x4000) != 0 &&
                          ((flags & 0x8) == 0 || ChrStatusFlagsB(f, 0x4) != 0);
    // The state route is tried first. ChrCancelReady can set a status bit, so it runs only when
    // that route fails and the command lacks 0x400.
    if (by_state || ((flags & 0x400) == 0 && ChrCancelReady(f) != 0)) return true;
  }
  return (word(f, kFighterStatus556) & 0x80) != 0 && (flags & 0x8000000) != 0;
}

}  // namespace

extern "C" {

// Test 0 asks whether the matched command may start at all; the others pick the way it starts and
// do not check for a matched_action of -1, so 0 goes first. Tests 1, 2, 4 and 5 start the command
// when they pass, so a 1 from them has already changed the fighter.
int32_t ChrCommandConditions(FighterObject* f, int32_t test) {
  if (f == nullptr) return 0;
  switch (test) {
    case 0: return may_start(f) ? 1 : 0;
    case 1: return first_frames_pass(f) ? start(f) : 0;
    case 2: return plain_start_passes(f) ? start(f) : 0;
    case 3: return guard_cancel(f);
    case 4: return escape_passes(f) ? start(f) : 0;
    case 5:
      // Answers without start, so the fighter is not marked busy and the match stays alive.
      if ((f->matched_flags & kAlwaysCancels) != 0) return 1;
      return cancel_passes(f) ? start(f) : 0;
    default: return 0;
  }
}

int32_t ChrCancelReady(FighterObject* f) {
  if (f == nullptr) return 0;
  const uint32_t flags = f->matched_flags, attack = f->attack_set.flags_a;
  if ((flags & kAlwaysCancels) != 0) return 1;
  // Without 0x4000 the attack's own 0x4 bit decides; with it, the fighter last hit and the
  // attack's timing are checked below.
  if ((flags & 0x4000) == 0) return (attack & 0x4) != 0 ? 1 : 0;
  const auto* thrown = reinterpret_cast<const FighterObject*>(f->hit_link);
  if ((word(f, kFighterStatus540) & 0x40) == 0 || thrown == nullptr) return 0;
  // One of the two must be off the ground: the hit fighter with a bit of 0x18, or this one.
  if ((thrown->status[kFighterStatus532] & 0x18) == 0 && !airborne(f)) return 0;
  if ((attack & 0x8) == 0 || f->attack_set.open_time < static_cast<float>(f->attack_set.cancel_time)) return 0;
  // Leaves a mark in +540 that the standing command decision reads later.
  f->status[kFighterStatus540] |= 0x400000;
  return 1;
}

}  // extern "C"
