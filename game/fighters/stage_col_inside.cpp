/*
 * Classifies a point against a triangle or quad by looking at the corners, then the interior, then
 * one failing edge. The entry points share one routine and differ in the corner count and in
 * whether heights are dropped. The touched point, radius and distance go into GameStageCollision,
 * where the next test may overwrite them, so a caller must read them straight after its own call.
 */
#include "fighters/stage_col_inside.h"

#include "fighters/col_geometry.h"
#include "fighters/stage_collision.h"

using namespace colgeo;

namespace {

void remember(const SdkVec3& point, float r, float distance) {
  StageCollision& c = GameStageCollision;
  c.last_point = point;
  c.last_radius = r;
  c.last_distance = distance;
}

SdkVec3 seen(const SdkVec3& v, bool flat) { return flat ? SdkVec3{v.x, 0.0f, v.z} : v; }

int32_t inside(const SdkVec3* corners, int n, const SdkVec3& reference, const SdkVec3& point, float r, bool flat) {
  const SdkVec3 q = seen(point, flat);
  int32_t result = -1;
  if (r > 0.0f) {
    float nearest = r;
    for (int k = 0; k < n; ++k) {
      const float d = length(sub(seen(corners[k], flat), q));
      if (d < nearest) nearest = d, result = 2 + k;
    }
    // This is stored before the interior is tested, so an answer of 0 can still change the last
    // contact words when a corner is within the radius.
    if (result >= 0) remember(seen(corners[result - 2], flat), r, nearest);
  }
  SdkVec3 dirs[4];
  for (int k = 0; k < n; ++k) dirs[k] = unit(sub(q, seen(corners[k], flat)));
  int failing = -1;
  for (int k = 0; k < n && failing < 0; ++k) {
    // The directions to neighbouring corners must turn the same way as the normal, so the corner
    // order has to agree with it. A zero product passes, which counts a point on an edge as
    // inside.
    if (dot(cross(dirs[k], dirs[(k + 1) % n]), reference) < 0.0f) failing = k;
  }
  if (failing < 0) return 0;
  if (r <= 0.0f) return -1;
  if (result >= 0) return result;
  const SdkVec3 a = seen(corners[failing], flat), e = sub(seen(corners[(failing + 1) % n], flat), a);
  const float ee = dot(e, e);
  if (!(ee > 0.0f)) return -1;
  // The fraction along the edge: for an edge from (0,0,0) to (4,0,0) and a point (1,0,0.5), s is
  // 4/16 = 0.25, the foot is (1,0,0) and the distance 0.5.
  const float s = dot(sub(q, a), e) / ee;
  if (s < 0.0f || s > 1.0f) return -1;
  const SdkVec3 foot = add(a, scale(e, s));
  const float d = length(sub(foot, q));
  if (d > r) return -1;
  remember(foot, r, d);
  return 1;
}

}  // namespace

extern "C" {

int32_t StgColInsideTri(const SdkVec3 corners[3], const SdkVec3* normal, const SdkVec3* p, float r) {
  return inside(corners, 3, *normal, *p, r, false);
}

int32_t StgColInsideQuad(const SdkVec3 corners[4], const SdkVec3* normal, const SdkVec3* p, float r) {
  return inside(corners, 4, *normal, *p, r, false);
}

int32_t StgColInsideTriXZ(const SdkVec3 corners[3], const SdkVec3* normal, const SdkVec3* p, float r) {
  return inside(corners, 3, *normal, *p, r, true);
}

}  // extern "C"
