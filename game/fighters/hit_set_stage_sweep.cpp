// A hit set's volumes swept against the stage: each capsule from its second end to its first,
// each sphere from its previous position to its current one (the sphere stands at the first
// point; the second is the point it is seen from).
#include "fighters/col_geometry.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "fighters/hit_set_volumes.h"
#include "fighters/stage_col_query.h"

namespace {

constexpr uint32_t kSkipMeshes = 0x4000200;
constexpr float kReach = 3.0f;

// The move from `from` to `to` hitting at `p`: a hit near an end takes the stage's normal, one
// strictly between the ends the move's direction; any other decides that nothing was touched.
bool take(const SdkVec3& from, const SdkVec3& to, float radius, const SdkVec3& p, const SdkVec3& n, SdkVec3* point,
          SdkVec3* direction) {
  if (colgeo::length(colgeo::sub(p, from)) <= radius || colgeo::length(colgeo::sub(p, to)) <= radius) {
    *point = p, *direction = n;
    return true;
  }
  SdkVec3 move = colgeo::sub(to, from);
  if (colgeo::dot(colgeo::sub(p, from), move) <= 0.0f || colgeo::dot(colgeo::sub(p, to), move) >= 0.0f) return false;
  *point = p;
  VecNormalizeOrY(direction, &move);
  return true;
}

}  // namespace

extern "C" {

int32_t HitSetStageSweep(const HitVolumeSet* set, SdkVec3* point, SdkVec3* direction, const ColTriangle** part) {
  if (set == nullptr || (set->volume_kind != kColCapsule && set->volume_kind != kColSphere)) return 0;
  if (set->volume_kind == kColSphere && set->positions == 0) return 0;
  for (int32_t i = 0; i < set->volume_count; ++i) {
    const void* v = hitset::volume(set, i);
    if (VolIsActive(v) == 0) continue;
    SdkVec3 from, to;
    float radius;
    if (set->volume_kind == kColCapsule) {
      VolGetWorldSegment(&to, &from, v);  // from the second end to the first
      radius = static_cast<const ColCapsule*>(v)->radius;
    } else {
      from = reinterpret_cast<const SdkVec3*>(static_cast<uintptr_t>(set->positions))[i];
      VolGetWorldPos(&to, v);
      radius = static_cast<const ColSphere*>(v)->radius;
    }
    SdkVec3 p, n;
    const ColTriangle* t = nullptr;
    if (StgColMoveSphere(&from, &to, kSkipMeshes, &p, &n, &t, kReach, radius) == 0) continue;
    if (!take(from, to, radius, p, n, point, direction)) return 0;
    if (part != nullptr) *part = t;
    return 1;
  }
  return 0;
}

}  // extern "C"
