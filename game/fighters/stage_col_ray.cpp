/*
 * Finds the stage triangle at a point's x and z, then uses the ray to work out the height.
 * Triangles are chosen on the ground plane alone, so neither the direction nor the origin's y
 * affects which one is hit, and a surface above the origin counts as well. StgColRayCast walks the
 * active objects and their parts, part_hit picks a triangle within a part, and the ground
 * functions call the cast with a downward direction.
 */
#include "fighters/stage_col_ray.h"

#include "fighters/col_geometry.h"
#include "fighters/stage_col_inside.h"
#include "fighters/stage_collision.h"

using namespace colgeo;

namespace {

// The box rejections and the inside test share this value. If the boxes used a smaller margin than
// the test's radius, they would throw away triangles that the test accepts.
constexpr float kRayTolerance = 0.1f;
constexpr float kParallel = 1.1920929e-7f;

bool queried(const StageCollisionObject& o) {
  return (o.flags & kStgColEnabled) != 0 && (o.flags & (kStgColHidden | kStgColSpheres | kStgColBoxes)) == 0 &&
         o.image != nullptr;
}

// Whether the point lies beyond the tolerance of the triangle's box on the ground plane:
// every answer of the inside test but "outside" needs it within, so this only saves time.
bool far_from(const SdkVec3 c[3], const SdkVec3& p) {
  const float lo_x = c[0].x < c[1].x ? (c[0].x < c[2].x ? c[0].x : c[2].x) : (c[1].x < c[2].x ? c[1].x : c[2].x);
  const float hi_x = c[0].x > c[1].x ? (c[0].x > c[2].x ? c[0].x : c[2].x) : (c[1].x > c[2].x ? c[1].x : c[2].x);
  if (p.x < lo_x - kRayTolerance || p.x > hi_x + kRayTolerance) return true;
  const float lo_z = c[0].z < c[1].z ? (c[0].z < c[2].z ? c[0].z : c[2].z) : (c[1].z < c[2].z ? c[1].z : c[2].z);
  const float hi_z = c[0].z > c[1].z ? (c[0].z > c[2].z ? c[0].z : c[2].z) : (c[1].z > c[2].z ? c[1].z : c[2].z);
  return p.z < lo_z - kRayTolerance || p.z > hi_z + kRayTolerance;
}

// The box holds ground-plane bounds: x and y are the lowest x and z, z and w the highest x and z.
bool outside(const SdkVec4& box, const SdkVec3& p) {
  return p.x < box.x - kRayTolerance || p.z < box.y - kRayTolerance || p.x > box.z + kRayTolerance ||
         p.z > box.w + kRayTolerance;
}

// The first hit of one part's mesh (the ray keeps the first of at most 16).
const ColTriangle* part_hit(const ColMesh& mesh, const SdkVec3& origin) {
  const auto* v = static_cast<const SdkVec3*>(mesh.vertex_list->data);
  for (int32_t t = 0; t < mesh.triangles; ++t) {
    const ColTriangle& tri = mesh.triangle_array[t];
    if ((tri.flags & (kColTriMerged | kColTriWall)) != 0) continue;
    const SdkVec3 corners[3] = {v[tri.vertices[0]], v[tri.vertices[1]], v[tri.vertices[2]]};
    if (far_from(corners, origin)) continue;
    // The test may overwrite the last contact words in GameStageCollision, with a point of height
    // 0, so a cast must not come between another inside test and the reading of its result.
    const int32_t where = StgColInsideTriXZ(corners, &tri.normal, &origin, kRayTolerance);
    if (where >= 0 && where <= 4) return &tri;
  }
  return nullptr;
}

}  // namespace

extern "C" {

ColTriangle* StgColRayCast(const SdkVec3* origin, const SdkVec3* direction, SdkVec3* out_point, SdkVec3* out_normal) {
  const ColTriangle* hit = nullptr;
  const ListLink* head = &GameStageCollision.active;
  // A null link means the list head has not been set up; the circular walk below would otherwise
  // follow it.
  if (head->next == nullptr) return nullptr;
  for (const ListLink* l = head->next; l != head; l = l->next) {
    const auto& object = *static_cast<const StageCollisionObject*>(l->owner);
    if (!queried(object)) continue;
    const ColHeader& image = *object.image;
    for (int32_t p = 0; p < image.parts; ++p) {
      const ColMesh* mesh = image.part_table[p].mesh;
      if (reinterpret_cast<uintptr_t>(mesh) == 0xFFFFFFFFu || mesh == nullptr) continue;
      // The bounds array is optional and runs parallel to the part table, so both use the same
      // index.
      if (object.part_bounds != nullptr && outside(object.part_bounds[p], *origin)) continue;
      // The walk goes on after a hit, and a later part's triangle replaces an earlier one without
      // any comparison of heights.
      if (const ColTriangle* found = part_hit(*mesh, *origin)) hit = found;
    }
  }
  if (hit == nullptr) return nullptr;
  const auto* v = static_cast<const SdkVec3*>(hit->mesh->vertex_list->data);
  const SdkVec3& n = hit->normal;
  const float along = dot(n, *direction);
  // When the ray runs nearly parallel to the plane the division is skipped and the output point
  // keeps the caller's value, although the triangle is still returned.
  if (out_point != nullptr && (along > kParallel || along < -kParallel)) {
    // For the plane y = 2 with normal (0,1,0), an origin at y 10 and a downward direction, t is (2
    // - 10) / -1 = 8, which lands on y 2. A negative t is accepted and gives a point behind the
    // origin.
    const float t = (dot(n, v[hit->vertices[0]]) - dot(n, *origin)) / along;
    *out_point = add(*origin, scale(*direction, t));
  }
  if (out_normal != nullptr) *out_normal = n;
  return const_cast<ColTriangle*>(hit);
}

ColTriangle* StgColGroundTri(const SdkVec3* point, float* out_height) {
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  // Starting from the point itself gives a defined height, the point's own y, when the cast leaves
  // its output untouched.
  SdkVec3 at = *point;
  ColTriangle* hit = StgColRayCast(point, &down, &at, nullptr);
  if (out_height != nullptr) *out_height = hit != nullptr ? at.y : 0.0f;
  return hit;
}

// A height of 0 can be real ground or no ground at all; StgColGroundTri tells them apart by its
// returned triangle.
float StgColGroundHeight(const SdkVec3* point) {
  float height = 0.0f;
  StgColGroundTri(point, &height);
  return height;
}

}  // extern "C"
