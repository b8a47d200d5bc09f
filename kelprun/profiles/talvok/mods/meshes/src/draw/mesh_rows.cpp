/*
 * Does the work per vertex of a replacement mesh: finds the nearest game vertex, skins or
 * transforms, lights and maps to the screen. The searches write their results into the mesh, and
 * the later rows read colours, texture coordinates and weights through them, so a search must come
 * before the first transform. Rows run in chunks on several threads without locks, because each
 * row writes only its own slots and each chunk adds into its own accumulator. The accumulators are
 * merged on the calling thread at the end.
 */
#include "talvok/mesh_pack/mesh_rows.h"

#include <algorithm>

#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr float kLargestDistance = 3.4028235e38f;
constexpr float kSmallestW = 0.00001f;

// The squared distance, which orders points as the true one does without a root: offsets 1, 2 and
// 2 give 9.
float distance(const float* p, const DecodedVertex& g) {
  const float dx = p[0] - g.x, dy = p[1] - g.y, dz = p[2] - g.z;
  return (dy * dy + dx * dx) + dz * dz;
}

// A strip's data counts for this frame when it was captured in it or the one before.
bool current(const GroupStrip& s, u64 frame) {
  // The test for vertices matters in frame 0: a strip never captured has frame -1, which would
  // pass as the frame before.
  return !s.vertices.empty() && (s.frame == static_cast<i64>(frame) || s.frame + 1 == static_cast<i64>(frame));
}

// Searches all captured strips of the group. On a tie the earlier strip and lower vertex win, as
// the comparison is strict. If nothing is found the slots keep the 0 that the caller put there.
void nearest_game_vertex(u64 a, const MeshRowContext& c) {
  MeshPackMesh& m = *c.mesh;
  const float* p = &m.positions[a * 3];
  float best = kLargestDistance;
  for (std::size_t i = 0; i < m.group_strips.size(); ++i) {
    const std::vector<DecodedVertex>& v = m.group_strips[i].vertices;
    for (std::size_t j = 0; j < v.size(); ++j) {
      const float d = distance(p, v[j]);
      if (d < best) {
        best = d;
        m.nearest_vertex[a] = static_cast<u32>(j);
        m.nearest_strip[a] = static_cast<u32>(i);
      }
    }
  }
}

void nearest_strip_vertex(u64 a, const MeshRowContext& c) {
  MeshPackMesh& m = *c.mesh;
  const float* p = &m.positions[a * 3];
  float best = kLargestDistance;
  for (std::size_t j = 0; j < c.game_vertices.size(); ++j) {
    // The decoded range also holds records the index list does not name; their bytes may belong to
    // other geometry and must not lend colours or weights.
    if (c.used[j] == 0) continue;
    const float d = distance(p, c.game_vertices[j]);
    if (d < best) {
      best = d;
      m.nearest_vertex[a] = static_cast<u32>(j);
    }
  }
}

void screen_mesh_vertex(u64 a, const ClipVertex& t, const MeshRowContext& c) {
  MeshReplacement& out = *c.out;
  out.vertices[a] = t;
  // The point must lie on the inner side of the near plane and have a usable w for the divide: z
  // -0.5 with w 1 passes, z -2 with w 1 does not. A failed vertex leaves its old `screen` entry in
  // place, so readers must check `valid` first.
  const bool valid = t.z + t.w >= 0 && t.w > kSmallestW;
  out.valid[a] = valid ? 1 : 0;
  if (valid) out.screen[a] = screen_vertex(t, false, *c.mapping);
}

void set_position_and_normal(DecodedVertex& d, const float* position, const float* normal) {
  d.x = position[0];
  d.y = position[1];
  d.z = position[2];
  d.nx = normal[0];
  d.ny = normal[1];
  d.nz = normal[2];
}

void transform_mesh_row(u64 a, const MeshRowContext& c, VertexAccumulators& acc) {
  const MeshPackMesh& m = *c.mesh;
  // Starts as a copy of the nearest game vertex, so whatever the mesh does not bring (colour,
  // texture coordinates, weights) comes from the game. The copied weights are used by
  // transform_and_light through the strip's own format.
  DecodedVertex d = c.game_vertices[m.nearest_vertex[a]];
  set_position_and_normal(d, &m.positions[a * 3], &m.normals[a * 3]);
  if (m.has_texcoords) {
    d.u = m.texcoords[a * 2];
    d.v = m.texcoords[a * 2 + 1];
  }
  if (!m.joints.empty()) {
    d.weights.fill(0.0f);
    for (std::size_t k = a * 4; k < a * 4 + 4; ++k) {
      // A plain strip has only its own 8 bones, so larger numbers, 255 included, are passed over.
      // Adding lets a bone named twice count in full: 0.5 and 0.25 on bone 2 give 0.75.
      if (m.joints[k] < 8) d.weights[m.joints[k]] += m.weights[k];
    }
  }
  screen_mesh_vertex(a, transform_and_light(d, c.format, *c.pipeline, acc), c);
}

void skin_mesh_row(u64 a, const MeshRowContext& c, VertexAccumulators& acc) {
  const MeshPackMesh& m = *c.mesh;
  const GroupStrip& r = m.group_strips[m.nearest_strip[a]];
  // The vertex is dead when the strip it borrows from has gone stale; its triangles are then left
  // out of the draw.
  bool live = current(r, c.frame);
  const DecodedVertex g = r.vertices.empty() ? DecodedVertex{} : r.vertices[m.nearest_vertex[a]];
  DecodedVertex d;
  d.r = g.r;
  d.g = g.g;
  d.b = g.b;
  d.a = g.a;
  d.u = m.has_texcoords ? m.texcoords[a * 2] : g.u;
  d.v = m.has_texcoords ? m.texcoords[a * 2 + 1] : g.v;
  const float* position = &m.positions[a * 3];
  const float* normal = &m.normals[a * 3];
  float position_sum[3] = {0, 0, 0}, normal_sum[3] = {0, 0, 0};
  // No weights on either side: the position is used as it is. This also covers an empty strip,
  // whose vertex is dead anyway.
  if (m.joints.empty() && r.weights_per_vertex == 0) {
    set_position_and_normal(d, position, normal);
  } else {
    if (m.joints.empty()) {
      for (u32 i = 0; i < static_cast<u32>(r.weights_per_vertex); ++i) {
        if (g.weights[i] != 0) add_bone_influence(r, i, g.weights[i], position, normal, position_sum, normal_sum);
      }
    } else {
      for (std::size_t k = a * 4; k < a * 4 + 4; ++k) {
        const u8 joint = m.joints[k];
        const float weight = m.weights[k];
        if (joint == 255 || weight == 0) continue;
        // Joint 17 is part 2, slot 1. A part the group does not have adds nothing.
        const std::size_t part = joint >> 3;
        if (part >= m.group_strips.size()) continue;
        const GroupStrip& s = m.group_strips[part];
        // Old bones would tear the mesh, so one stale influence kills the vertex, even when its
        // other bones are current.
        if (!current(s, c.frame)) {
          live = false;
          continue;
        }
        add_bone_influence(s, joint & 7u, weight, position, normal, position_sum, normal_sum);
      }
    }
    // The sums are already skinned, which is why the group's format carries a weight count of 0
    // into the transform.
    set_position_and_normal(d, position_sum, normal_sum);
  }
  (*c.live)[a] = live ? 1 : 0;
  screen_mesh_vertex(a, transform_and_light(d, c.format, *c.pipeline, acc), c);
}

// Rows that write no accumulators.
template <void (*Row)(u64, const MeshRowContext&)>
void search_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  run_mesh_rows(first, end, chunk, [context = &c](u64, u64 begin, u64 stop) {
    for (u64 a = begin; a < stop; ++a) Row(a, *context);
  });
}

// Rows of a transform: chunk k adds up into accumulator slot 1 + k (slot 0 is the caller's row).
template <void (*Row)(u64, const MeshRowContext&, VertexAccumulators&)>
void vertex_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  std::vector<VertexAccumulators>& acc = c.out->chunk_accumulators;
  const u64 slots = mesh_row_chunks(first, end, chunk) + 1;
  // Grown before the rows start: a resize while they run would move the slots under other threads.
  if (acc.size() < slots) acc.resize(slots);
  // The rows find their accumulators through the context: one pointer captured, no allocation.
  run_mesh_rows(first, end, chunk, [context = &c](u64 k, u64 begin, u64 stop) {
    VertexAccumulators& sums = context->out->chunk_accumulators[k + 1];
    for (u64 a = begin; a < stop; ++a) Row(a, *context, sums);
  });
}

void size_outputs(const MeshRowContext& c) {
  const std::size_t n = c.mesh->vertex_count();
  c.out->vertices.resize(n);
  c.out->screen.resize(n);
  c.out->valid.resize(n);
  // All slots are cleared, as resizing keeps old sums from the last draw. At least one must exist
  // for row 0, even when there are no further rows.
  std::fill(c.out->chunk_accumulators.begin(), c.out->chunk_accumulators.end(), VertexAccumulators{});
  if (c.out->chunk_accumulators.empty()) c.out->chunk_accumulators.resize(1);
}

// Row 0 on this thread first, then the others; every chunk's sums merged after.
template <void (*Row)(u64, const MeshRowContext&, VertexAccumulators&)>
void run_vertex_rows(const MeshRowContext& c) {
  size_outputs(c);
  const u64 n = c.mesh->vertex_count();
  if (n == 0) return;
  Row(0, c, c.out->chunk_accumulators[0]);
  vertex_rows<Row>(1, n, kTransformChunk, c);
  // Counts the same slots as vertex_rows did, so slots left over from a larger mesh are not
  // merged.
  const u64 slots = mesh_row_chunks(1, n, kTransformChunk) + 1;
  for (u64 k = 0; k < slots; ++k) merge_vertex_accumulators(c.out->chunk_accumulators[k]);
}

}  // namespace

void mesh_nearest_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  search_rows<nearest_game_vertex>(first, end, chunk, c);
}
void mesh_nearest_in_strip_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  search_rows<nearest_strip_vertex>(first, end, chunk, c);
}
void mesh_skin_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  vertex_rows<skin_mesh_row>(first, end, chunk, c);
}
void mesh_transform_rows(u64 first, u64 end, u64 chunk, const MeshRowContext& c) {
  vertex_rows<transform_mesh_row>(first, end, chunk, c);
}

void skin_mesh(const MeshRowContext& c) {
  // Sized before the rows start, since they write to it by index from several threads.
  c.live->resize(c.mesh->vertex_count());
  run_vertex_rows<skin_mesh_row>(c);
}
void transform_mesh(const MeshRowContext& c) { run_vertex_rows<transform_mesh_row>(c); }

void decode_vertex_range(const u8* first_vertex, const VertexFormat& f, u32 min, u32 max,
                         std::vector<DecodedVertex>& out) {
  // Widened before adding 1, so a full 32-bit range does not wrap to 0. Indices 10 to 14 give 5
  // records, and record i stands for index 10 + i.
  const std::size_t n = static_cast<std::size_t>(max - min) + 1;
  out.resize(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = decode_vertex(first_vertex + i * f.size, f);
}

void used_vertex_flags(u32 min, u32 max, std::span<const u32> indices, std::vector<u8>& out) {
  out.assign(static_cast<std::size_t>(max - min) + 1, 0);
  // Each index must lie in [min, max], as nothing checks it here: with min 10, index 12 sets flag
  // 2.
  for (const u32 index : indices) out[index - min] = 1;
}

void add_bone_influence(const GroupStrip& strip, u32 slot, float weight, const float* p, const float* n,
                        float* position_sum, float* normal_sum) {
  // Each bone takes 12 floats, so slot 3 starts at float 36; the slot must be 0 to 7.
  const float* m = &strip.bones[slot * 12];
  const std::array<float, 3> moved = apply_point(m, p[0], p[1], p[2]);
  const std::array<float, 3> turned = apply_direction(m, n[0], n[1], n[2]);
  for (int k = 0; k < 3; ++k) {
    // The caller zeroes the sums and calls once for each influence: x moved to 4 at weight 0.75
    // and to 8 at 0.25 adds up to 3 + 2 = 5.
    position_sum[k] += weight * moved[k];
    normal_sum[k] += weight * turned[k];
  }
}

}  // namespace talvok
