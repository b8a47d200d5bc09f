/*
 * Turns the raw triangles of a linked collision image into classified ones: unit normals, facing
 * and surface flags, wall pairs folded into quads, and one class for the whole image.
 * StgColAnalyse takes each mesh in index order, because merge_wall compares a triangle with the
 * normals already stored for earlier ones. Flags are only or-ed in, so they have to be cleared
 * before the analysis.
 */
#include "fighters/stage_col_analyse.h"

#include "fighters/col_geometry.h"
#include "fighters/stage_collision.h"

using namespace colgeo;

namespace {

constexpr float kWallLimit = 0.087325f;  // |normal y| of a wall: about 85 degrees from vertical
// A cosine: two unit normals less than about 0.8 degrees apart count as coplanar.
constexpr float kCoplanar = 0.9999f;

const SdkVec3& vertex(const ColMesh* mesh, int32_t index) {
  return static_cast<const SdkVec3*>(mesh->vertex_list->data)[index];
}

int corners_of(const ColTriangle& t) { return (t.flags & kColTriQuad) != 0 ? 4 : 3; }

// A zero-area triangle has no normal: it is left out of every query.
bool triangle_normal(const ColMesh* mesh, const ColTriangle& t, SdkVec3* out) {
  const SdkVec3 v0 = vertex(mesh, t.vertices[0]);
  const SdkVec3 n = cross(sub(vertex(mesh, t.vertices[1]), v0), sub(vertex(mesh, t.vertices[2]), v0));
  const float l = length(n);
  // Written as negated comparisons so that a NaN length fails too, as does an overflowing one.
  if (!(l > 0.0f) || !(l < 3.4e38f)) return false;
  *out = scale(n, 1.0f / l);
  return true;
}

bool is_wall(const SdkVec3& n) { return -n.y <= kWallLimit && -n.y >= -kWallLimit; }

uint32_t facing(const SdkVec3& n) {
  // The sign is turned: a normal with y = -1 gives d = 1 and kColTriDown, y = +1 gives kColTriUp.
  const float d = -n.y;
  if (d <= kWallLimit && d >= -kWallLimit) return kColTriWall;
  return d > kWallLimit ? kColTriDown : kColTriUp;
}

uint32_t colour_flags(const ColMesh* mesh, const ColTriangle& t) {
  const auto* colours = static_cast<const uint32_t*>(mesh->colour_list->data);
  const int n = corners_of(t);
  uint32_t sums[3] = {0, 0, 0};
  for (int k = 0; k < n; ++k) {
    // Red is the lowest byte, and the corner average is an integer division. Reds of 255, 255 and
    // 0 give 510 / 3 = 170, which is level 7 and flag 0x800.
    const uint32_t c = colours[t.colours[k]];
    for (int ch = 0; ch < 3; ++ch) sums[ch] += (c >> (8 * ch)) & 0xFF;
  }
  return StgColRedFlags(StgColLevel(sums[0] / n)) | StgColGreenFlags(StgColLevel(sums[1] / n)) |
         StgColBlueFlags(StgColLevel(sums[2] / n));
}

// Wall triangle i against the earlier unmerged triangles of its mesh.
void merge_wall(ColMesh* mesh, int32_t i, const SdkVec3& n) {
  ColTriangle& t = mesh->triangle_array[i];
  // Stops before i: later triangles have no computed normal yet.
  for (int32_t j = 0; j < i; ++j) {
    ColTriangle& earlier = mesh->triangle_array[j];
    if ((earlier.flags & kColTriMerged) != 0 || !(dot(earlier.normal, n) > kCoplanar)) continue;
    const int32_t result = StgColQuadMerge(&t, &earlier, mesh);
    // Negative results also end the search and mark t, so an exact duplicate of an earlier
    // triangle (-2) is dropped like a merged one.
    if (result == 0) continue;
    t.flags |= kColTriMerged;
    return;
  }
}

}  // namespace

extern "C" uint32_t StgColClassify(const ColHeader* image) {
  uint32_t found = 0;
  for (int32_t m = 0; m < image->meshes; ++m) {
    const ColMesh& mesh = image->mesh_table[m];
    for (int32_t t = 0; t < mesh.triangles; ++t) {
      // Triangles with neither bit, such as down-facing or zero-area ones, have no say in the
      // class. Blue levels 7 to 9 set the wall bit as well, so an up-facing triangle of that
      // colour carries both bits and makes the image mixed.
      const uint32_t kind = mesh.triangle_array[t].flags & (kColTriWall | kColTriUp);
      if (kind == 0) continue;
      if (found == 0) found = kind;
      if ((kind & ~found) != 0) return kStgColMixed;
    }
  }
  if (found == kColTriWall) return kStgColWallsOnly;
  if (found == kColTriUp) return kStgColUpOnly;
  return kStgColMixed;
}

extern "C" {

int32_t StgColLevel(uint32_t value) {
  for (int32_t level = 0; level < 10; ++level) {
    // The first step not below the value wins: 128 gives level 5, whose step is 128, and 129 gives
    // level 6, whose step is 153.
    if ((255 * level + 5) / 10 >= static_cast<int32_t>(value)) return level;
  }
  return 10;
}

uint32_t StgColRedFlags(int32_t level) {
  static const uint32_t kFlags[11] = {0, 0, 0, 0, 0, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x100};
  return level >= 0 && level <= 10 ? kFlags[level] : 0;
}

uint32_t StgColGreenFlags(int32_t level) {
  if (level >= 1 && level <= 5) return 0x100000;
  if (level == 6) return 0x200000;
  return level == 7 ? 0x400000 : 0;
}

uint32_t StgColBlueFlags(int32_t level) {
  if (level >= 3 && level <= 5) return 0x80000000;
  if (level == 6) return 0x800000;
  return level >= 7 && level <= 9 ? static_cast<uint32_t>(kColTriWall) : 0u;
}

int32_t StgColQuadMerge(ColTriangle* i, ColTriangle* j, const ColMesh* mesh) {
  const int32_t* v = i->vertices;
  if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) return -1;
  int shared[3], shared_count = 0, free_i = -1;
  bool j_shared[4] = {false, false, false, false};
  const int j_corners = corners_of(*j);
  for (int a = 0; a < 3; ++a) {
    int match = -1;
    for (int b = 0; b < j_corners && match < 0; ++b) {
      // A corner is shared only if vertex and colour index both agree, so triangles coloured
      // differently along their edge stay apart.
      if (j->vertices[b] == v[a] && j->colours[b] == i->colours[a]) match = b;
    }
    if (match < 0) {
      free_i = a;
      continue;
    }
    j_shared[match] = true;
    shared[shared_count++] = a;
  }
  if (shared_count == 3) return -2;
  if (shared_count != 2) return 0;
  if ((j->flags & kColTriMerged) != 0) return 0;
  int free_j = -1;
  for (int b = 0; b < j_corners && free_j < 0; ++b) {
    if (!j_shared[b]) free_j = b;
  }
  if (free_j < 0) return -3;
  for (int a = 0; a < 3; ++a) {
    if (j->vertices[free_j] == v[a]) return -4;
  }
  const SdkVec3 a = vertex(mesh, v[shared[0]]), b = vertex(mesh, v[shared[1]]);
  const SdkVec3 pi = vertex(mesh, v[free_i]), pj = vertex(mesh, j->vertices[free_j]);
  const SdkVec3 mid = scale(add(a, b), 0.5f);
  // Seen from the middle of the shared edge, the free corners must lie more than about 154 degrees
  // apart, on opposite sides.
  if (!(dot(unit(sub(pi, mid)), unit(sub(pj, mid))) < -0.9f)) return 0;
  // Free corners in line with a shared corner would give a quad with a straight corner, really a
  // triangle, so the pair is left alone.
  if (dot(unit(sub(pi, a)), unit(sub(pj, a))) < -kCoplanar) return 0;
  if (dot(unit(sub(pi, b)), unit(sub(pj, b))) < -kCoplanar) return 0;
  // Shared and free corners alternate so that the four run round the outline, with the old shared
  // edge as the diagonal. Only j is rewritten; the caller marks i.
  const int32_t quad_v[4] = {v[shared[0]], j->vertices[free_j], v[shared[1]], v[free_i]};
  const int32_t quad_c[4] = {i->colours[shared[0]], j->colours[free_j], i->colours[shared[1]], i->colours[free_i]};
  for (int k = 0; k < 4; ++k) j->vertices[k] = quad_v[k], j->colours[k] = quad_c[k];
  j->flags |= kColTriQuad;
  return 1;
}

uint32_t StgColAnalyse(ColHeader* image) {
  // Without colour lists the meshes' colour_list words are never linked to a table and must not be
  // read.
  const bool coloured = image->colour_lists >= 1;
  for (int32_t m = 0; m < image->meshes; ++m) {
    ColMesh* mesh = &image->mesh_table[m];
    for (int32_t i = 0; i < mesh->triangles; ++i) {
      ColTriangle& t = mesh->triangle_array[i];
      SdkVec3 n;
      if (!triangle_normal(mesh, t, &n)) {
        t.flags |= kColTriMerged;
        t.normal = {0.0f, 0.0f, 1.0f};
        continue;
      }
      // Has to run before the normal is stored, while t is still a plain triangle; a merged t gets
      // its normal and facing all the same and counts in the class.
      if (is_wall(n)) merge_wall(mesh, i, n);
      t.normal = n;
      t.flags |= facing(n);
      t.flags |= coloured ? colour_flags(mesh, t) : kColTriNoColour;
    }
  }
  return StgColClassify(image);
}

}  // extern "C"
