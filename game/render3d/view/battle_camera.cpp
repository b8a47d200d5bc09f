// The battle camera's record and globals: creation, destruction, the battle camera and the
// current camera, and the mode switch.
#include "render3d/view/battle_camera.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

// Sets up a battle camera record supplied by the caller, changes its mode and detaches it from the
// globals at the end. Two pointers can name the camera: the battle state's, read by
// BattleCameraCurrent, and GameCamera.battle, set by CamRegisterBattle. Creation sets neither, and
// CamDestroy clears whichever names its record.
GAME_PIN(CAMERA_GLOBALS) CamGlobals GameCamera;

namespace {

constexpr int32_t kNoBone = -1;
constexpr float kExtraDistance = 4.5f;
constexpr uint32_t kExtraOn = 0x4, kExtraOff = 0x8;
constexpr uint32_t kModeClears = kCamModeWord | kCamPathEnd | kCamEyeLocal | kCamTargetLocal;
constexpr int32_t kScreen[4] = {0, 0, 480, 272};
// Creation clears the orbit, scalar moves and the words up to the shake.
constexpr uint32_t kClearedFrom = __builtin_offsetof(BattleCamera, word_776);
constexpr uint32_t kClearedBytes = __builtin_offsetof(BattleCamera, shake_frames) - kClearedFrom;
// Creation clears this stretch by bytes, so a field moved into or out of it changes what is reset.
static_assert(kClearedBytes == 336);

uint32_t address_of(const BattleCamera* cam) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cam)); }

void clear_moves(BattleCamera* cam) {
  memset(&cam->eye_move, 0, sizeof cam->eye_move);
  memset(&cam->target_move, 0, sizeof cam->target_move);
  memset(&cam->roll_move, 0, sizeof cam->roll_move);
  memset(&cam->fov_move, 0, sizeof cam->fov_move);
}

}  // namespace

extern "C" {

BattleCamera* BattleCameraCurrent(void) {
  return reinterpret_cast<BattleCamera*>(static_cast<uintptr_t>(GameBattle.camera));
}

void CamResetExtra(BattleCamera* cam) {
  // The two bits are exchanged together, so on and off are not both set.
  cam->extra_flags = (cam->extra_flags | kExtraOn) & ~kExtraOff;
  cam->extra[0] = 0.0f;
  cam->extra[1] = 0.0f;
  cam->extra[2] = kExtraDistance;
}

BattleCamera* CamCreate(BattleCamera* cam) {
  cam->mode = 0;
  cam->entry_count = 0;
  cam->fighter = nullptr;
  cam->roll = 0;
  cam->tilt = 0;
  cam->follow_rate = 0.0f;
  // 17476 units of 1/65536 turn are 96 degrees; CamApply hands the view half of that, 48.
  cam->fov = kCamDefaultFov;
  cam->bone_a = kNoBone;
  cam->bone_b = kNoBone;
  cam->word_1292 = 0;
  GameCamera.zoom_step = 0;
  CamResetExtra(cam);
  cam->eye = {0.0f, 0.0f, 5.5f};
  cam->target = {0.0f, 0.0f, 0.0f};
  cam->side = {0.0f, 0.0f, 1.0f};
  // The flags are read, not set, here, so the caller must have filled them in beforehand. With
  // kCamKeepView the view keeps its state.
  if ((cam->flags & kCamKeepView) == 0) ViewInit(&cam->view, 0);
  memcpy(cam->screen, kScreen, sizeof kScreen);
  cam->word_528 = -1;
  clear_moves(cam);
  memset(reinterpret_cast<uint8_t*>(cam) + kClearedFrom, 0, kClearedBytes);
  CamStopShake(cam);
  GameCamera.track_row = 0;
  GameCamera.orbit_angle = 0.0f;
  GameCamera.orbit_distance = 0.0f;
  return cam;
}

// The current camera is forgotten with the camera that drew, and the battle camera with its
// own, so that nothing keeps pointing at a destroyed record.
void CamDestroy(BattleCamera* cam) {
  ViewClearCurrent();
  // Cleared only when it names this record, so destroying an old camera leaves a newer one in
  // place.
  if (GameBattle.camera == address_of(cam)) GameBattle.camera = 0;
  if (GameCamera.battle == cam) GameCamera.battle = nullptr;
}

void CamRegisterBattle(BattleCamera* cam) { GameCamera.battle = cam; }

BattleCamera* CamGetBattle(void) { return GameCamera.battle; }

void CamSetMode(BattleCamera* cam, int32_t mode, int32_t kind) {
  if (cam == nullptr) return;
  if (mode < 0 || mode >= kCamModes) sdk_fatal_message("camera mode %d outside 0-13", static_cast<int>(mode));
  // A kind other than 1, 2 or 3 leaves the snap setting as it was.
  if (kind == 3) cam->flags = (cam->flags | kCamStartByLeader) & ~kCamAlwaysSnap;
  if (kind == 2) cam->flags |= kCamAlwaysSnap;
  if (kind == 1) cam->flags &= ~kCamAlwaysSnap;
  // These modes store the present flip in kCamSavedFlip, clearing it first so an older value does
  // not survive.
  if (mode == 11 || mode == 2) {
    const bool flipped = (cam->flags & kCamFlipped) != 0;
    cam->flags &= ~kCamSavedFlip;
    if (flipped) cam->flags |= kCamSavedFlip;
  }
  cam->flags &= ~kModeClears;
  cam->entry_count = 0;
  cam->mode = mode;
  // Mode 1 keeps the roll, tilt, field of view, factors and running moves of the mode before it.
  if (mode == 1) return;
  cam->roll = 0;
  cam->tilt = 0;
  cam->distance_factor = 1.0f;
  cam->eye_factor = 1.0f;
  cam->lift_factor = 1.0f;
  cam->fov = kCamDefaultFov;
  CamResetExtra(cam);
  clear_moves(cam);
}

}  // extern "C"
