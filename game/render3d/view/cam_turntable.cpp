// The turntable (mode 12): the eye circles the scene by the roll move's angle, its distance
// and heights set by the characters shown; and the orbit a defeated network player steers.
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_visible.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"

using namespace cam_vectors;

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr uint32_t kTeamSelection = 0x4;  // battle flags (+0x20)
constexpr int32_t kWideStage = 55;

// The team lists shown: all four, or in team selection the selected one.
int32_t shown_team() {
  // Returns -1 when no single team is selected. Otherwise the highest of the three bits wins, and
  // team 0 is the answer when none of them is set.
  const uint32_t flags = GameBattle.round_flags;
  if ((flags & kTeamSelection) == 0) return -1;
  if ((flags & 0x8000) != 0) return 3;
  if ((flags & 0x4000) != 0) return 2;
  return (flags & 0x2000) != 0 ? 1 : 0;
}

struct Shown {
  bool has_77 = false, has_79 = false;
  int32_t visible = 0;
};

Shown shown() {
  Shown out;
  const int32_t only = shown_team();
  for (int32_t team = 0; team < kTeamLists; ++team) {
    if (only >= 0 && team != only) continue;
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      // A node without an object is passed over. The two character marks are set for hidden
      // fighters too; only the count asks for visibility.
      const FighterObject* f = node->object;
      if (f == nullptr) continue;
      if (f->character == 77) out.has_77 = true;
      if (f->character == 79) out.has_79 = true;
      if (ChrIsVisible(f)) ++out.visible;
    }
  }
  return out;
}

// Positive angles turn +z towards +x: 90 degrees is 16384 units and takes (0, y, 1) to (1, y, 0).
SdkVec3 turn_about_y(const SdkVec3& v, float degrees) {
  const int32_t a = static_cast<int32_t>(degrees * kUnitsPerDegree);
  const float s = MathSin16(a), c = MathCos16(a);
  return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

}  // namespace

extern "C" {

void CamTurntableEntry(BattleCamera* cam) {
  cam->fov = kCamDefaultFov;
  cam->eye_factor = 0.0f;
  cam->lift_factor = 0.0f;
  // The move is stopped but its end points stay in use: CamTurntableStep reads start as the base
  // of the target and end as the base of the eye.
  cam->eye_move.active = 0;
  cam->distance_factor = 1.0f;
  const Shown s = shown();
  const bool selection = shown_team() >= 0;
  if (s.has_77) {
    cam->distance_factor = 1.75f;
    const bool crowded = selection && s.visible > 1;
    cam->eye_factor = crowded ? 0.0f : 1.0f;
    cam->lift_factor = crowded ? 0.0f : 2.0f;
  }
  // Tested after 77 so that its larger distance and heights win when both characters are shown.
  if (s.has_79) {
    cam->distance_factor = 2.75f;
    const float height = !selection ? 2.75f : s.visible == 1 ? 1.0f : 0.0f;
    cam->eye_factor = height;
    cam->lift_factor = height;
  }
  // roll_move.start serves as the running angle in degrees and roll_move.end as the step added
  // each frame. The counter, frame count and step are not set here.
  cam->roll_move.active = 1;
  cam->roll_move.start = 0.0f;
}

void CamTurntableStep(BattleCamera* cam) {
  CamValueMove& turn = cam->roll_move;
  if (turn.active == 0) return;
  // The test is strict, so a counter starting at 0 with 60 frames gives 61 placements, and the
  // call after them ends the move.
  if (turn.counter > turn.frames) {
    turn.active = 0;
    return;
  }
  // The distance factor scales the whole point, height included; the extra height is added
  // afterwards and stays unscaled.
  SdkVec3 p = scale(cam->eye_move.start, cam->distance_factor);
  p.y += cam->eye_factor;
  SdkVec3 q = scale(cam->eye_move.end, cam->distance_factor);
  q.y += cam->lift_factor;
  cam->eye = turn_about_y(q, turn.start);
  cam->target = p;
  cam->side = normalize(sub(cam->target, cam->eye));
  ++turn.counter;
  turn.start += turn.end;
}

// The zero distance does not last: CamDefeatedOrbit raises it to 6 on its next run.
void CamFreeOrbitReset(void) {
  GameCamera.orbit_angle = 0.0f;
  GameCamera.orbit_distance = 0.0f;
}

void CamDefeatedOrbit(BattleCamera* cam) {
  const uint32_t buttons = GamePads.summary.buttons;
  float& angle = GameCamera.orbit_angle;
  float& distance = GameCamera.orbit_distance;
  if ((buttons & 0x40000) != 0) angle -= 3.0f;
  if ((buttons & 0x80000) != 0) angle += 3.0f;
  // One correction is enough because the angle moves by at most 3 degrees a frame: -363 becomes
  // -3.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  if ((buttons & 0x10000) != 0) distance -= 0.2f;
  if ((buttons & 0x20000) != 0) distance += 0.2f;
  const bool wide = GamePlayerEntries.stage == kWideStage;
  const float most = wide ? 35.0f : 15.0f;
  if (distance < 6.0f) distance = 6.0f;
  if (distance > most) distance = most;
  bool has_77 = false, has_79 = false;
  for (int32_t player = 0; player < 4; ++player) {
    const FighterObject* f = ChrGetByPlayer(player);
    if (f == nullptr || (BtlIsDefeated(f) && (f->status[kFighterStatus552] & 0x2) != 0)) continue;
    if (f->character == 77) has_77 = true;
    if (f->character == 79) has_79 = true;
  }
  // Overrides the pad's distance each frame. The value is written to the shared state, so once the
  // character is gone the orbit goes on from it, within the limits above.
  if (has_79) {
    distance = 35.0f;
  } else if (has_77) {
    distance = 16.0f;
  }
  // y is multiplied by the distance along with the circle below. At distance 9 the usual case
  // gives 0.4, an eye 3.6 above the target.
  const float y = wide || has_79 ? 0.45f : has_77 ? 0.5f : 0.2f + 0.2f * distance / 9.0f;
  const float e = has_79 ? 3.0f : has_77 ? 2.0f : 1.0f;
  const int32_t a = static_cast<int32_t>(angle * kUnitsPerDegree);
  cam->eye = scale({MathSin16(a), y, MathCos16(a)}, distance);
  // The same height goes to eye and target, so it shifts the view without changing its pitch.
  cam->eye.y += e;
  cam->target = {0.0f, e, 0.0f};
  cam->side = normalize(sub(cam->target, cam->eye));
}

}  // extern "C"
