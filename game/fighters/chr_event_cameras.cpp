// The battle camera during a two-fighter event: the intro and its keyframes, following the
// attacker, the rush and finish framings (the rush's also asked for by the fighters' scripts)
// and the return to the front.
#include "battle/char_info.h"
#include "battle/pair_event.h"
#include "fighters/chr_pair_events.h"
#include "fighters/fighter_traits.h"
#include "render3d/view/battle_camera.h"
#include "sdk/math.h"

namespace {

// Steers the current battle camera through an event by writing its mode, tilt, fov, factors and
// flags. The intro sets a starting pose, the keyframes move it by frame number, the rush framing
// sets a sideways tilt that the follow routine turns a little per call, and the front routine
// levels it again. Apart from the intro and the front, the entry points leave the camera alone
// when either event fighter has the no-camera trait. Angles count 65536 to a full turn, so
// 182.04445 is one degree.
constexpr int32_t kIntroMode = 13, kFrontMode = 4, kTopHeight = 18204, kStepAngle = 91, kTurnAngle = 364;
constexpr float kUnitsPerDegree = 182.04445f, kNearDistance = 2.5f;
constexpr uint32_t kSnapOnce = 0x20000, kAlwaysSnap = 0x10000, kFollowing = 0x200000;

bool plain_camera() {
  const FighterObject* a = ChrEventFirst();
  const FighterObject* b = ChrEventSecond();
  const FighterObject* const fs[] = {a, b};
  for (const FighterObject* f : fs) {
    if (f != nullptr && ChrCharHasTrait(f->character, kTraitNoEventCamera) != 0) return true;
  }
  return false;
}

// The camera the event moves, or null when it leaves it alone.
BattleCamera* event_camera() { return plain_camera() ? nullptr : BattleCameraCurrent(); }

// Steps 3-6 belong to kinds 1 and 2; 22-25 and 27-30 are the two attackers' turns of kind 8.
bool rush_step(int32_t step) { return (step >= 3 && step <= 6) || (step >= 22 && step <= 25) || (step >= 27 && step <= 30); }

float distance_to_target(const FighterObject* f) {
  const FighterObject* t = reinterpret_cast<const FighterObject*>(f->target);
  if (t == nullptr) return 0.0f;
  const float dx = t->position[0] - f->position[0], dy = t->position[1] - f->position[1],
              dz = t->position[2] - f->position[2];
  return sqrtf(dx * dx + dy * dy + dz * dz);
}

}  // namespace

extern "C" {

void ChrEventCamIntro(FighterObject*) {
  BattleCamera* cam = BattleCameraCurrent();
  if (cam == nullptr || GameEventBlock.event.kind == 2) return;
  CamSetMode(cam, kIntroMode, 0);
  // A plain camera still gets the intro mode and the snap, only without the tilt, which is why
  // event_camera() is not used here.
  if (plain_camera()) {
    cam->tilt = 0;
  } else {
    cam->tilt = 0x2AAA;
    cam->eye_factor = 2.7f;
  }
  cam->flags |= kSnapOnce;
}

void ChrEventCamFollow(FighterObject* f) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return;
  cam->flags |= kFollowing;
  if (rush_step(GameEventBlock.event.step)) {
    // The sign is the opposite of the starting tilt in ChrEventCamRush, so the view swings back
    // through level: from -7281, 80 calls of +91 give -1, which the mask stores as 65535.
    const int32_t turn = (f->status[3] & 0x40) != 0 ? kStepAngle : -kStepAngle;  // +544
    cam->tilt = (cam->tilt + turn) & 0xFFFF;
  }
  // With a character value of 10 and the target 7.5 away this is 3640 + 910, about 4551; the cap
  // is 18204. Without a target the distance is 0 and adds nothing.
  float height = kUnitsPerDegree * ProgCharFloat(f->character) * 2.0f;
  const float d = distance_to_target(f);
  if (d > kNearDistance) height += kUnitsPerDegree * (d - kNearDistance);
  const int32_t h = static_cast<int32_t>(height);
  cam->fov = h > kTopHeight ? kTopHeight : h;
}

void ChrEventCamFront(FighterObject*) {
  BattleCamera* cam = BattleCameraCurrent();
  if (cam == nullptr) return;
  // A camera already in front mode is not switched again. The mask drops both snap bits before
  // 0x28000 sets the one-time snap and 0x8000.
  if (GameEventBlock.event.kind != 2 && cam->mode != kFrontMode) {
    cam->flags = (cam->flags & ~0x30000u) | 0x28000u;
    CamSetMode(cam, kFrontMode, 0);
  }
  cam->flags &= ~kAlwaysSnap;
  cam->tilt = 0;
}

// Not inlined: the script's request calls it too.
__attribute__((noinline)) int32_t ChrEventCamRush(FighterObject* f) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return 0;
  cam->eye_factor = cam->distance_factor = 1.0f;
  cam->tilt = (f->status[3] & 0x40) != 0 ? -0x1C71 : 0x1C71;
  f->rush_camera = -1;
  return 1;
}

int32_t BtlClashFace(FighterObject* f) {
  // A request outside an event must not tilt the camera, so it returns 0 without touching it.
  return f != nullptr && GameEventBlock.event.kind != 0 ? ChrEventCamRush(f) : 0;
}

void ChrEventCamFinish(FighterObject* f) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return;
  cam->distance_factor = ChrCharHasTrait(f->character, kTraitWideFinish) != 0 ? 1.0f : 0.85f;
  if (ChrCharHasTrait(f->character, kTraitFinishUnsnaps) != 0) cam->flags &= ~kAlwaysSnap;
}

void ChrEventCamKeyframes(FighterObject* f, int32_t c) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr || GameEventBlock.event.kind == 2) return;
  if (c < 17) {
    cam->eye_factor -= 0.08f;
  } else if (c == 17) {
    cam->fov = kTopHeight;
    const bool near = ChrCharHasTrait(f->character, kTraitNearIntro) != 0;
    const bool mid = ChrCharHasTrait(f->character, kTraitMidIntro) != 0;
    cam->eye_factor = near ? 3.6f : mid ? 2.8f : 4.8f;
    cam->tilt = near ? 0x2AAA : mid ? 0xE38 : 0x38E3;
  } else if (c < 40) {
    cam->fov -= 218;
  } else if (c == 40) {
    cam->fov = 17840;
    cam->eye_factor = 1.0f;
    cam->tilt = -9102;
  } else if (c <= 64) {
    // These 24 frames take fov from 17840 to 21296, the eye factor from 1.0 to 1.96 and the tilt
    // from -9102 to -366.
    cam->fov += 144;
    cam->eye_factor += 0.04f;
    cam->tilt += kTurnAngle;
  } else {
    cam->tilt = c >= 69 ? 0 : cam->tilt + kTurnAngle;
    // Frames 65 to 70 take off 6 * 3349, bringing 21296 down to 1202.
    cam->fov -= 3349;
  }
  cam->flags |= kSnapOnce;
}

}  // extern "C"
