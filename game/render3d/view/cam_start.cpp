// The placement at a battle's start (mode 3's entry): across the line between the leading
// fighter and its target, or, with the leader's placement asked for, behind or beside the
// leader.
#include "core/base/math_tables.h"
#include "fighters/chr_slots.h"
#include "render3d/view/cam_pick.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"

using namespace cam_vectors;

namespace {

constexpr float kStandOff = 5.5f, kNear = 0.3f, kLowEye = 0.3f, kLeadReach = 3.5f, kLeadEye = 1.3f, kLeadTarget = 0.8f;
constexpr uint32_t kLeaderHint = 0x200;  // +532 of a team 0 fighter
constexpr uint32_t kLeaderFlags = kCamSnapOnce | kCamFlipped | kCamSavedFlip;

bool team_has_hint() {
  for (const TeamListNode* node = ChrTeamFirstNode(0); node != nullptr; node = node->next) {
    if (node->object != nullptr && (node->object->status[kFighterStatus532] & kLeaderHint) != 0) return true;
  }
  return false;
}

// x of the point in the view's camera frame (rows: right, up, forward, position).
float frame_x(const SdkMat4& frame, const SdkVec3& p) {
  const SdkVec3 d = {p.x - frame.rows[3].x, p.y - frame.rows[3].y, p.z - frame.rows[3].z};
  return d.x * frame.rows[0].x + d.y * frame.rows[0].y + d.z * frame.rows[0].z;
}

}  // namespace

extern "C" {

void CamBattleStart(BattleCamera* cam) {
  CamResetRequests();
  FighterObject* a = ChrGetByPlayer(cam_pick::local_player());
  const FighterObject* b = a != nullptr ? cam_pick::object_at(a->target) : nullptr;
  SdkVec3 mid = {0.0f, 0.0f, 0.0f};
  if (a != nullptr && b != nullptr) mid = scale(add(from_floats(a->position), from_floats(b->position)), 0.5f);
  SdkVec3 pa = a != nullptr ? from_floats(a->position) : mid;
  SdkVec3 pb = b != nullptr ? from_floats(b->position) : mid;
  pa.y = 0.0f;
  pb.y = 0.0f;
  cam->side = up_cross(normalize(sub(pa, pb)));
  cam->eye = add(mid, scale(cam->side, kStandOff));
  cam->target = {mid.x, CamTrackCurrent()->focus_height, mid.z};
  cam->flags = (cam->flags | kCamSnapOnce) & ~(kCamFlipped | kCamSavedFlip | kCamEyeLocal | kCamTargetLocal);
  cam->view.near_z = kNear;
  CamApply(cam);
  if ((cam->flags & kCamStartByLeader) == 0 || a == nullptr) return;
  if (!team_has_hint()) {
    if (frame_x(cam->view.frame, from_floats(a->position)) >= 0.0f) return;
    cam->flags |= kLeaderFlags;
    cam->side = scale(cam->side, -1.0f);
    cam->eye = add(mid, scale(cam->side, kStandOff));
    cam->eye.y = kLowEye;
  } else {
    cam->flags |= kLeaderFlags;
    const int32_t f = a->facing;
    const SdkVec3 v = {kLeadReach * MathSin16(f), 0.0f, kLeadReach * MathCos16(f)};
    cam->eye = sub(from_floats(a->position), v);
    cam->target = add(from_floats(a->position), v);
    cam->eye.y = kLeadEye;
    cam->target.y = kLeadTarget;
  }
  CamApply(cam);
}

}  // extern "C"
