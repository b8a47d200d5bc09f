/*
 * Runs one battle frame over the object slots in one of two ways: HarnessBattleFrame calls the
 * fighters' own steps pass by pass, while HarnessBattlePasses leaves most of the work to the
 * battle's control pass, control step and frame step. A pass goes through the slots to the end
 * before the next pass begins, so a later one sees both fighters already updated. Both ways finish
 * with the commits, where a scene's after_commit follows a commit that returned nonzero. No frame
 * state is kept here; it lives in the fighter objects.
 */
#include "tests/guest/battle_harness/harness_frame.h"

#include "battle/chr_model_values.h"
#include "battle/control_pass.h"
#include "battle/control_step.h"
#include "battle/frame_step.h"
#include "battle/motion_step.h"
#include "fighters/action_commit.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_grabs.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "shared/fighter_object.h"

namespace {

template <typename Step>
void each_in_play(Step step) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    // The null test has to come first because the flags are read through the pointer. Slots are
    // looked up again on each pass, so a fighter that one pass removes is skipped by the next.
    if (f != nullptr && (f->state_flags & kFighterRemoved) == 0 && ChrInPlay(f) != 0) step(f);
  }
}

// This frame's root movement, from the root of the last frame.
void root_motion(FighterObject* f) {
  for (int i = 0; i < 3; ++i) {
    // A root at 2.5 now and 2.0 in the last frame gives 0.5. The old position is overwritten only
    // after the subtraction, so a second call in the same frame would leave a motion of zero.
    f->root_motion[i] = f->position[i] - f->previous_position[i];
    f->previous_position[i] = f->position[i];
  }
}

// A decision the action programs made ready becomes the fighter's request, as the selection
// chain's decision step takes it.
void take_decision(FighterObject* f) {
  if (ChrDecisionReady(f) == 0) return;
  f->requested_action = f->decisions[f->decision_read & 1].action;
  f->state_flags |= kActionRequested;
  // The two decisions form a ring: after entry 1 is taken, (1 + 1) % 2 brings the index back to 0.
  f->decision_read = (f->decision_read + 1) % 2;
  f->committed_action = -1;
  f->status[kFighterStatus540] |= 0xC0000;
}

// Where the selection chain will answer: the root's movement, the facing, a ready decision
// taken into a request and the scene's own selection.
void chain_place(FighterObject* f, const HarnessSteps& own) {
  root_motion(f);
  ChrUpdateFacing(f);
  take_decision(f);
  if (own.select != nullptr) own.select(f);
}

void commit(FighterObject* f, const HarnessSteps& own) {
  if (ChrCommitAction(f) != 0 && own.after_commit != nullptr) own.after_commit(f);
}

const HarnessSteps& steps_or_none(const HarnessSteps* steps) {
  // Static, so the returned reference stays valid after the function ends.
  static const HarnessSteps kNone = {nullptr, nullptr};
  return steps != nullptr ? *steps : kNone;
}

}  // namespace

extern "C" {

void HarnessBattleFrame(const HarnessSteps* steps) {
  const HarnessSteps& own = steps_or_none(steps);
  each_in_play(ChrReadPadButtons);
  each_in_play([](FighterObject* f) {
    fighter_input_from_pad(f);
    ChrUpdateGrabLink(f);
    ChrMatchCommands(f);
    ChrRunActionPrograms(f);
    ChrTickTimedStates(f);
  });
  each_in_play([&](FighterObject* f) { chain_place(f, own); });
  each_in_play(ChrApplySpeeds);
  each_in_play(ChrProbeGround);
  each_in_play([](FighterObject* f) {
    ChrMotionStep(f);
    ChrTouchGround(f);
  });
  each_in_play(ChrResolveStageCollision);
  BtlUpdateFightersCentre();
  each_in_play(ChrUpdateRelativeDir);
  each_in_play([&](FighterObject* f) { commit(f, own); });
}

void HarnessBattlePasses(const HarnessSteps* steps) {
  BtlControlPass();
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    // Unlike each_in_play, this reaches each occupied slot, including fighters that are removed or
    // out of play.
    if (FighterObject* f = ChrGetBySlot(slot)) ChrControlStep(f);
  }
  each_in_play(ChrApplySpeeds);
  each_in_play([](FighterObject* f) {
    ChrSyncPositionFromModel(f);
    ChrSaveModelValue(f);
  });
  BtlFrameStep();
  HarnessBattleCommits(steps);
}

void HarnessBattleCommits(const HarnessSteps* steps) {
  const HarnessSteps& own = steps_or_none(steps);
  each_in_play([&](FighterObject* f) { commit(f, own); });
}

}  // extern "C"
