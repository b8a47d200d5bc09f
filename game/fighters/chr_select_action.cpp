/*
 * Decides a fighter's next action for the frame. ChrSelectAction first brings the root movement,
 * the clocks, the free-state bits and the facing up to date, since the handlers run on that state.
 * It then asks the handlers one by one, with the command decision between two fixed tables, and
 * the first answer other than -1 ends the search. Only actions from the command decision enter the
 * history here.
 */
#include "fighters/chr_select_action.h"

#include "battle/battle_activity.h"
#include "battle/motion_rate.h"
#include "core/base/game_rand.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_reactions.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tag_switch.h"
#include "fighters/chr_words.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kOutOfControl = 0x8FF3E020;  // +532: states that never leave the fighter free
constexpr uint32_t kNoHistory = 0x4000000;      // command flag: the action stays out of the history
constexpr uint32_t kHistoryTaken = 0x800000;    // +556
constexpr int32_t kStepWord = 12;
constexpr float kFrameStep = 1.0f / 60.0f;

void take_root_movement(FighterObject* f) {
  if (f->model == 0) return;
  SdkVec3 root;
  MdlGetRootPos(reinterpret_cast<ModelInstance*>(f->model), &root);
  const float now[3] = {root.x, root.y, root.z};
  // The movement is the root's change since the previous call; storing the new root at once makes
  // each call measure from the last.
  for (int i = 0; i < 3; ++i) f->root_motion[i] = now[i] - f->previous_position[i], f->previous_position[i] = now[i];
}

// The step is read 12 bytes into the side record; a fighter without one advances by a sixtieth of
// a second.
float motion_time_step(const FighterObject* f) {
  if (f->side_record == 0) return kFrameStep;
  float step;
  memcpy(&step, reinterpret_cast<const uint8_t*>(f->side_record) + kStepWord, 4);
  return step;
}

void run_motion_clock(FighterObject* f) {
  if (BtlIsStopped(f, 1) != 0) return;
  // The frame counter holds 256 units per frame: a rate of 0.5 adds 128. The time and the frame
  // count below ignore the rate, but all three stand still while the fighter is stopped.
  f->motion_frame += static_cast<int32_t>(256.0f * BtlMotionRate(f));
  f->action_time += motion_time_step(f);
  f->action_frames += 1;
}

void fill_history(FighterObject* f) {
  for (int32_t& entry : f->command_history) entry = -1;
}

using Handler = int32_t (*)(FighterObject*);

// The chain up to the command decision, then the controls after it, in priority order.
constexpr Handler kBeforeCommands[] = {ChrSelectEventStep,  ChrSelectKind9Step,   ChrSelectTagMove,
                                       ChrSwitchInStep,     ChrEventHoldStep,
                                       ChrTakeThrowOutcome, ChrSelectFallOff,    ChrSelectEscape,
                                       ChrTakeBufferedMove, ChrSelectReaction,   ChrSelectStandUp,
                                       ChrSelectAirRecovery, ChrSelectLanding};
constexpr Handler kAfterCommands[] = {ChrSelectBasicMove, ChrSelectCommandReentry};

// Handlers after the first answer do not run at all, so moving a table entry changes both priority
// and which handlers get to act. Action 0 is a real answer; only -1 passes on.
int32_t first_answer(FighterObject* f, const Handler* handlers, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int32_t action = handlers[i](f);
    if (action != -1) return action;
  }
  return -1;
}

}  // namespace

extern "C" {

void ChrPushHistory(FighterObject* f, int32_t action) {
  for (int i = kChrHistoryLength - 1; i > 0; --i) f->command_history[i] = f->command_history[i - 1];
  f->command_history[0] = action;
}

void ChrRefreshFreeState(FighterObject* f) {
  uint32_t& s540 = ChrWord(f, 540);
  s540 &= ~(0x80u | 0x400u);
  ChrWord(f, 560) &= ~0x10u;
  ChrWord(f, 556) &= ~(0x800000u | 0x20u);
  if ((ChrWordOf(f, 532) & (0x100000u | 0x800000u)) == 0 && (s540 & 0x200) == 0) s540 &= ~0x2000000u;
  if ((f->action == 0 || f->action == 8) && ((s540 & 0x100000) != 0 || f->combo_hits < 1)) fill_history(f);
  // Drawn before any return, so each call takes one random number whether or not the fighter can
  // act.
  f->coin_flip = static_cast<uint8_t>(game_rand_range(0, 2));
  const bool controllable = (ChrWordOf(f, 532) & kOutOfControl) == 0 && (ChrWordOf(f, 552) & 0x10000000) == 0 &&
                            ChrStatusFlagsB(f, 0x800) == 0;
  if (!controllable || (f->state_flags & kFighterKnockedOut) != 0) {
    s540 &= ~0x1u;
    return;
  }
  s540 = (s540 | 0x1) & ~0x2u;
  ChrWord(f, 552) &= ~0x200u;
  ChrWord(f, 556) &= ~0x80u;
  ChrWord(f, 560) &= ~0x400u;
  ChrWord(f, 564) &= ~0x40u;
  // Actions 9 and 11 count as free, but keep the two bits cleared below.
  if (f->action == 9 || f->action == 11) return;
  const FighterObject* opponent = reinterpret_cast<const FighterObject*>(f->target);
  // The two bits survive only while the fighter has 0x8 and its opponent is missing or has
  // 0x100000.
  if ((ChrWordOf(f, 532) & 0x8) == 0 || (opponent != nullptr && (ChrWordOf(opponent, 532) & 0x100000) == 0)) {
    s540 &= ~(0x400000u | 0x800000u);
  }
}

int32_t ChrSelectAction(FighterObject* f) {
  if (f == nullptr) return -1;
  take_root_movement(f);
  run_motion_clock(f);
  ChrRefreshFreeState(f);
  ChrUpdateFacing(f);
  int32_t action = first_answer(f, kBeforeCommands, sizeof kBeforeCommands / sizeof kBeforeCommands[0]);
  if (action != -1) return action;
  // Read before the decision, so the history test uses the flags as they stood even if the
  // decision changes them.
  const uint32_t flags = f->matched_flags;
  action = ChrCommandDecision(f);
  if (action != -1) {
    // ChrRefreshFreeState cleared the +556 bit earlier in this call, so it overrides the
    // no-history flag only when set since then.
    if ((flags & kNoHistory) == 0 || (ChrWordOf(f, 556) & kHistoryTaken) != 0) ChrPushHistory(f, action);
    return action;
  }
  return first_answer(f, kAfterCommands, sizeof kAfterCommands / sizeof kAfterCommands[0]);
}

}  // extern "C"
