#include "tests/guest/battle_harness/harness_frame.h"

#include "battle/pair_event.h"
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
#include "render3d/model/mdl_pose.h"
#include "shared/fighter_object.h"

namespace {

constexpr float kFallGravity = -0.0392f;
constexpr uint32_t kKeepsAloft = 0x40000000;  // +552

template <typename Step>
void each_in_play(Step step) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr && (f->state_flags & kFighterRemoved) == 0 && ChrInPlay(f) != 0) step(f);
  }
}

// This frame's root movement, from the root of the last frame.
void root_motion(FighterObject* f) {
  for (int i = 0; i < 3; ++i) {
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
  f->decision_read = (f->decision_read + 1) % 2;
  f->committed_action = -1;
  f->status[kFighterStatus540] |= 0xC0000;
}

// The motion step's part here: the ground point under the fighter, gravity for an airborne
// fighter without any, its pose and position.
void motion_step(FighterObject* f) {
  f->ground_x = f->position[0];
  f->floor_value = 0.0f;
  f->ground_z = f->position[2];
  const bool airborne = (f->status[kFighterStatus540] & kChrAirborne) != 0;
  const bool no_gravity = f->speed_y_change < 0.0001f && f->speed_y_change > -0.0001f;
  if (airborne && no_gravity && (f->status[kFighterStatus552] & kKeepsAloft) == 0 && BtlEventHoldsPair() == 0) {
    f->speed_y_change = kFallGravity;
  }
  if (f->model != 0) MdlUpdatePose(reinterpret_cast<ModelInstance*>(f->model));
  ChrSyncPositionFromModel(f);
}

}  // namespace

extern "C" void HarnessBattleFrame(const HarnessSteps* steps) {
  static const HarnessSteps kNone = {nullptr, nullptr};
  const HarnessSteps& own = steps != nullptr ? *steps : kNone;
  each_in_play(ChrReadPadButtons);
  each_in_play([](FighterObject* f) {
    fighter_input_from_pad(f);
    ChrUpdateGrabLink(f);
    ChrMatchCommands(f);
    ChrRunActionPrograms(f);
    ChrTickTimedStates(f);
  });
  each_in_play([&](FighterObject* f) {
    root_motion(f);
    ChrUpdateFacing(f);
    take_decision(f);
    if (own.select != nullptr) own.select(f);
  });
  each_in_play(ChrApplySpeeds);
  each_in_play(ChrProbeGround);
  each_in_play([](FighterObject* f) {
    motion_step(f);
    ChrTouchGround(f);
  });
  each_in_play(ChrResolveStageCollision);
  BtlUpdateFightersCentre();
  each_in_play(ChrUpdateRelativeDir);
  each_in_play([&](FighterObject* f) {
    if (ChrCommitAction(f) != 0 && own.after_commit != nullptr) own.after_commit(f);
  });
}
