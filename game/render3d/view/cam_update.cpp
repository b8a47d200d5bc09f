// The battle camera's per-frame update: the mode's entry step once, then its step; and the
// questions scripts ask about running moves and events.
#include "battle/battle_state.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/cam_track.h"

namespace {

constexpr uint32_t kBattleEventRuns = 0x2000000;
constexpr uint32_t kEntryFlags = kCamRerunEntry | kCamStartByLeader;
constexpr int32_t kTimedOrbitMode = 8;

// Prepares the modes that need starting values; the others go straight to their step.
void enter_mode(BattleCamera* cam) {
  switch (cam->mode) {
    case 3:
      CamBattleStart(cam);
      break;
    case 4:
    case 5:
    case 13:
      CamTrackEntry(cam);
      break;
    case kTimedOrbitMode:
      cam->orbit_frames = 0;
      cam->scalar_moves[1].value = 0.0f;
      break;
    case 10:
      CamPadOrbitEntry(cam);
      break;
    case 12:
      CamTurntableEntry(cam);
      break;
    default:
      break;
  }
}

void step_mode(BattleCamera* cam) {
  switch (cam->mode) {
    case 0:
      // CamUpdate may have cleared these bits earlier in the same frame, so the free mode has to
      // set them each time it runs.
      cam->view.flags |= kViewPad;
      if ((cam->flags & kCamSecondPad) != 0) cam->view.flags |= kViewSecondPad;
      break;
    case 2:
      CamStepMoves(cam);
      break;
    case 3:
    case 4:
    case 5:
      CamTrackStep(cam);
      break;
    case 6:
      CamStepSideView(cam);
      break;
    case 7:
      CamStepFollowTarget(cam);
      break;
    case kTimedOrbitMode:
      CamStepOrbit(cam);
      break;
    case 9:
      CamStepPlayerView(cam);
      break;
    case 10:
      CamStepPadOrbit(cam);
      break;
    case 11:
      CamStepPath(cam);
      break;
    case 12:
      CamTurntableStep(cam);
      break;
    case 13:
      CamTeamTrackStep(cam);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" {

void CamUpdate(BattleCamera* cam) {
  // Pad control stays off unless the free mode turns it on again this frame.
  if (PadGetSteps() < 2) cam->view.flags &= ~(kViewSecondPad | kViewPad);
  // A pause stops both entry and step, but comes after the pad bits are cleared, so the free
  // mode's control can lapse while paused.
  if (GamePause.value != 0) return;
  GameBattle.camera = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cam));
  // An entry count of 0 means the mode has not been entered yet; the rerun flag forces another
  // entry at any count.
  if (cam->entry_count == 0 || (cam->flags & kCamRerunEntry) != 0) {
    ++cam->entry_count;
    enter_mode(cam);
    // Cleared only after the entry step, because CamTrackEntry tests kCamRerunEntry itself.
    cam->flags &= ~kEntryFlags;
  }
  // Runs in the same frame as the entry, so a newly entered mode is stepped at once.
  step_mode(cam);
}

int CamMoveActive(const BattleCamera* cam, int32_t which) {
  // Other modes reuse these moves as plain storage, as the turntable does with eye_move and
  // roll_move, so outside mode 2 the answer is 0.
  if (cam->mode != 2) return 0;
  switch (which) {
    case 0:
      return cam->eye_move.active != 0;
    case 1:
      return cam->target_move.active != 0;
    case 2:
      return cam->roll_move.active != 0;
    default:
      return 0;
  }
}

int CamIsEventActive(const BattleCamera* cam) {
  // The battle flag answers for every mode, before the camera's own state is looked at.
  if ((GameBattle.battle_flags & kBattleEventRuns) != 0) return 1;
  switch (cam->mode) {
    case 2:
      return CamMoveActive(cam, 0) || CamMoveActive(cam, 1) || CamMoveActive(cam, 2);
    case 11:
      // A path counts as running until its end flag is set.
      return (cam->flags & kCamPathEnd) == 0;
    case 12:
      return cam->roll_move.active != 0;
    default:
      return 0;
  }
}

}  // extern "C"
