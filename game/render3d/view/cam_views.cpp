// The camera's fixed views of one fighter (modes 6, 7 and 9) and the pad-driven orbit around
// player 0 (mode 10). Each does nothing in a frame without its fighter.
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/string.h"

using namespace cam_vectors;

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
// Each mask joins two buttons, and either one is enough.
constexpr uint32_t kTurnLeft = 0x40080, kTurnRight = 0x80020, kRaise = 0x10010, kLower = 0x20040;
constexpr float kTurnStep = 4.0f, kBlendStep = 0.02f, kLiftRate = 0.05f;

// On false the output must not be used: the fighter is absent or gave no focus point.
bool focus_of(const BattleCamera* cam, int32_t player, SdkVec3* out) {
  const FighterObject* f = ChrGetByPlayer(player);
  return f != nullptr && CamFocusPoint(cam, f, out) != 0;
}

// The model field is an address held as an integer. Without the node the fighter's own y stands
// in.
float node_y(const FighterObject* f, int32_t node) {
  const float* p = MdlNodePos(reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)), node);
  return p != nullptr ? p[1] : f->position[1];
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

extern "C" {

void CamStepSideView(BattleCamera* cam) {
  SdkVec3 f;
  if (!focus_of(cam, 0, &f)) return;
  // Only z follows the fighter, 0.8 behind it and no lower than -9.7: a focus z of -10 gives
  // -10.8, held at -9.7. The target copies the limited z, so the view stays level and along the x
  // axis.
  cam->eye = {7.4f, 1.27f, f.z - 0.8f};
  if (cam->eye.z < -9.7f) cam->eye.z = -9.7f;
  cam->target = {0.0f, cam->eye.y, cam->eye.z};
}

void CamStepFollowTarget(BattleCamera* cam) {
  SdkVec3 f;
  if (!focus_of(cam, 1, &f)) return;
  cam->target = f;
  CamFollowEyeMove(cam);
}

void CamStepPlayerView(BattleCamera* cam) {
  SdkVec3 f;
  if (!focus_of(cam, 1, &f)) return;
  // Eye and target share the same z, so the view runs along -x and tilts up slightly, from 1.07 to
  // 1.34.
  cam->eye = {7.0f, 1.07f, f.z + 1.4f};
  cam->target = {1.8f, 1.34f, f.z + 1.4f};
}

void CamPadOrbitEntry(BattleCamera* cam) {
  memset(cam->orbit_words, 0, sizeof cam->orbit_words);
  cam->orbit_low = 0.0f;
  cam->orbit_high = 0.0f;
  cam->orbit_angle = 0.0f;
  cam->orbit_word_1356 = 0.0f;
  memset(cam->unused_1364, 0, sizeof cam->unused_1364);
  // The defaults are set before the fighter is looked up, so an absent player 0 still leaves a
  // defined orbit at half blend.
  cam->orbit_blend = 0.5f;
  cam->orbit_lift = 0.0f;
  const FighterObject* f = ChrGetByPlayer(0);
  if (f == nullptr) return;
  // The two heights are sampled once on entry, so later movement of these nodes does not shake the
  // orbit.
  cam->orbit_low = node_y(f, 3);
  cam->orbit_high = (node_y(f, 5) + node_y(f, 7)) / 2.0f;
}

void CamStepPadOrbit(BattleCamera* cam) {
  const FighterObject* f = ChrGetByPlayer(0);
  if (f == nullptr) return;
  const uint32_t buttons = GamePads.records[0].buttons;
  if ((buttons & kTurnLeft) != 0) cam->orbit_angle -= kTurnStep;
  if ((buttons & kTurnRight) != 0) cam->orbit_angle += kTurnStep;
  // Keeps the angle from 0 up to but not including 360; a step of 4 needs one correction at most.
  if (cam->orbit_angle < 0.0f) cam->orbit_angle += 360.0f;
  if (cam->orbit_angle >= 360.0f) cam->orbit_angle -= 360.0f;
  if ((buttons & kRaise) != 0) cam->orbit_blend += kBlendStep;
  if ((buttons & kLower) != 0) cam->orbit_blend -= kBlendStep;
  if (cam->orbit_blend < 0.0f) cam->orbit_blend = 0.0f;
  if (cam->orbit_blend > 1.0f) cam->orbit_blend = 1.0f;
  const float blend = cam->orbit_blend;
  SdkVec3 t = from_floats(f->position);
  t.y = lerp(cam->orbit_low, cam->orbit_high, blend);
  // Raising the blend also moves the eye in, from 4 units at 0 to 2 units at 1.
  const float c = lerp(4.0f, 2.0f, blend);
  const int32_t angle = static_cast<int32_t>(cam->orbit_angle * kUnitsPerDegree);
  // The eye's height over the target shrinks as the blend grows: 1.0 at blend 0, 0.6 at 0.5 and
  // 0.2 at 1.
  cam->eye = {t.x + c * MathSin16(angle), 0.2f + t.y + 0.8f * (1.0f - blend), t.z + c * MathCos16(angle)};
  cam->target = t;
  // Closes 5 percent of the gap to the fighter's offset each frame: from 0 towards 1 it goes 0.05,
  // then 0.0975. Eye and target take the same lift, so the view angle holds.
  cam->orbit_lift -= kLiftRate * (cam->orbit_lift - f->vertical_offset);
  cam->eye.y += cam->orbit_lift;
  cam->target.y += cam->orbit_lift;
}

}  // extern "C"
