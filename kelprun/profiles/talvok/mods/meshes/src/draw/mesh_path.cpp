/*
 * Answers each strip the game draws: keep it, hide it, or draw a user's mesh instead. The strip's
 * bytes are hashed to a key and looked up; without a mesh the strip is offered to the dump,
 * otherwise it takes the plain path (one strip) or the group path (several strips of one model).
 * The group path captures each strip's vertices and bones as it passes and draws the whole mesh at
 * the anchor, so it depends on draw order and on state kept in the mesh between frames. The
 * scratch lists are shared by all draws, so their contents hold only until the next one.
 */
#include <iostream>

#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_dump.h"
#include "talvok/mesh_pack/mesh_pack.h"
#include "talvok/mesh_pack/mesh_rows.h"
#include "talvok/mesh_pack/strip_key.h"

namespace talvok {

using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// The lists one draw works in, kept between draws (emulation thread only).
struct MeshPathLists {
  std::vector<DecodedVertex> decoded;
  std::vector<u8> used;
  std::vector<u8> live;
  MeshPackMesh dumped;
};

MeshPathLists& path_lists() {
  static MeshPathLists lists;
  return lists;
}

// Fills what both paths share. The caller still sets `game_vertices` and `used` for a plain strip,
// or `live` for a group.
MeshRowContext row_context(MeshPackMesh& m, const MeshStrip& strip, MeshReplacement& out) {
  MeshRowContext c;
  c.mesh = &m;
  c.frame = strip.frame;
  c.format = strip.format;
  c.pipeline = strip.pipeline;
  c.mapping = strip.mapping;
  c.out = &out;
  return c;
}

void offer_dump(u64 key, const MeshStrip& strip, u32 ordinal) {
  // Asked before decoding, so a strip that is turned down costs no vertex work.
  if (!note_strip_for_groups(key, strip.frame)) return;
  MeshPathLists& lists = path_lists();
  decode_vertex_range(strip.vertex_bytes, strip.format, strip.min_index, strip.max_index, lists.decoded);
  strip_as_mesh(lists.decoded, strip.format, strip.primitive, strip.indices, strip.min_index, lists.dumped);
  DumpInfo info;
  info.weight_count = static_cast<i32>(strip.format.weight_count);
  info.texture_key = strip.texture_key ? strip.texture_key() : 0;
  info.format = strip.vertex_type;
  info.vertex_address = strip.vertex_address;
  info.frame = strip.frame;
  info.ordinal = ordinal;
  info.state_signature = strip.state_signature;
  info.bones = *strip.bones;
  info.world = *strip.world;
  dump_mesh(key, lists.dumped, info);
}

// The group's strips with captured vertices.
u64 filled_strips(const MeshPackMesh& m) {
  u64 filled = 0;
  for (const GroupStrip& s : m.group_strips) filled += s.vertices.empty() ? 0 : 1;
  return filled;
}

void warn_about_group(MeshPackMesh& m, u64 frame) {
  if (m.group_strips.size() < 2) return;
  const GroupStrip& anchor = m.group_strips[0];
  // Runs at the anchor's draw. A strip already drawn this frame carries this frame's number, so
  // one that still carries the previous number (99 while the anchor draws in 100) has not come
  // yet, and the mesh uses its old bones. Each warning is printed once a mesh.
  for (std::size_t k = 1; k < m.group_strips.size() && !m.order_warned; ++k) {
    const GroupStrip& s = m.group_strips[k];
    if (s.vertices.empty() || s.frame + 1 != static_cast<i64>(frame)) continue;
    std::cout << "[meshes] group of " << std::uppercase << std::hex << anchor.key << ": strip " << s.key << std::dec
              << " is drawn after the anchor, so it moves a frame late; make the strip drawn last the anchor\n";
    m.order_warned = true;
  }
  for (std::size_t k = 1; k < m.group_strips.size() && !m.state_warned; ++k) {
    const GroupStrip& s = m.group_strips[k];
    if (s.vertices.empty() || s.state_signature == anchor.state_signature) continue;
    std::cout << "[meshes] group of " << std::uppercase << std::hex << anchor.key << ": strip " << s.key << std::dec
              << " is drawn with other culling, lighting, material or blending than the anchor; the group is drawn "
                 "all with the anchor's\n";
    m.state_warned = true;
  }
}

// The triangles whose three vertices are live, or the mesh's own when all are.
std::span<const u32> live_triangles(const MeshPackMesh& m, const std::vector<u8>& live, std::vector<u32>& own) {
  // With every vertex live the mesh's own indices are returned without a copy. Otherwise the
  // result points into `own`, which must outlive it; here that is a list inside the draw's output.
  if (std::find(live.begin(), live.end(), u8{0}) == live.end()) return m.indices;
  own.clear();
  for (std::size_t t = 0; t + 3 <= m.indices.size(); t += 3) {
    const u32 a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    if (live[a] != 0 && live[b] != 0 && live[c] != 0) own.insert(own.end(), {a, b, c});
  }
  return own;
}

MeshAnswer draw_group_mesh(MeshPackMesh& m, const MeshStrip& strip, MeshReplacement& out) {
  const std::size_t n = m.vertex_count();
  MeshRowContext c = row_context(m, strip, out);
  // The nearest vertices are searched again when another strip has been captured, since its
  // vertices may lie closer: with the anchor alone the count is 1, and a second strip makes it 2.
  // Bones change each frame but do not enter the search, which uses unskinned positions.
  if (const u64 filled = filled_strips(m); filled != m.nearest_built_for || m.nearest_vertex.size() != n) {
    m.nearest_vertex.assign(n, 0);
    m.nearest_strip.assign(n, 0);
    mesh_nearest_rows(0, n, kNearestChunk, c);
    m.nearest_built_for = filled;
  }
  warn_about_group(m, strip.frame);
  // Set only for the transform that follows: skin_mesh applies the bones itself, and a weight
  // count left here would have the vertices skinned a second time.
  c.format.weight_count = 0;
  c.live = &path_lists().live;
  skin_mesh(c);
  out.triangles = live_triangles(m, *c.live, out.own_triangles);
  // Set even when the answer below is an empty mesh, so the group's other strips stay hidden.
  m.drawn = true;
  if (out.triangles.size() < 3 || out.vertices.empty()) return MeshAnswer::empty_mesh;
  // Drops a trailing partial triangle: 7 indices give 6.
  out.triangles = out.triangles.first(out.triangles.size() / 3 * 3);
  return MeshAnswer::mesh;
}

MeshAnswer group_path(MeshPackMesh& m, i32 part, const MeshStrip& strip, MeshReplacement& out) {
  GroupStrip& s = m.group_strips[static_cast<std::size_t>(part)];
  // Captured once, as the key already fixes the vertex bytes. Only vertices that the index list
  // names are kept, so positions in this list are not the strip's own index numbers;
  // `nearest_vertex` counts in this shortened list.
  if (s.vertices.empty()) {
    MeshPathLists& lists = path_lists();
    decode_vertex_range(strip.vertex_bytes, strip.format, strip.min_index, strip.max_index, lists.decoded);
    used_vertex_flags(strip.min_index, strip.max_index, strip.indices, lists.used);
    for (std::size_t j = 0; j < lists.decoded.size(); ++j) {
      if (lists.used[j] != 0) s.vertices.push_back(lists.decoded[j]);
    }
    s.weights_per_vertex = static_cast<i32>(strip.format.weight_count);
  }
  // Must be read before `frame` is overwritten below.
  const bool earlier = s.frame != -1 && s.frame != static_cast<i64>(strip.frame);
  s.bones = *strip.bones;
  s.frame = static_cast<i64>(strip.frame);
  s.state_signature = strip.state_signature;
  // Other strips only leave their data behind for the anchor. Take strips 1 and 2, then anchor 0,
  // from a fresh mesh: in the first frame all three show the game's triangles and the anchor sets
  // `drawn`; in the next, 1 and 2 are suppressed and the anchor draws the mesh with the bones they
  // have just stored.
  if (part > 0) return m.drawn ? MeshAnswer::suppressed : MeshAnswer::game_strip;
  if (!earlier && !m.drawn) {
    // The anchor's first sighting only captures it.
    m.drawn = true;
    return MeshAnswer::game_strip;
  }
  return draw_group_mesh(m, strip, out);
}

MeshAnswer plain_path(MeshPackMesh& m, const MeshStrip& strip, MeshReplacement& out) {
  // A mesh without triangles leaves the strip out of the picture.
  if (m.indices.empty()) return MeshAnswer::left_out;
  MeshPathLists& lists = path_lists();
  // Decoded at every draw, because the list is shared and the row transform copies colours and
  // weights from it.
  decode_vertex_range(strip.vertex_bytes, strip.format, strip.min_index, strip.max_index, lists.decoded);
  MeshRowContext c = row_context(m, strip, out);
  c.game_vertices = lists.decoded;
  const std::size_t n = m.vertex_count();
  // Searched once a mesh; the result stays valid because the key ties the mesh to the same vertex
  // bytes. The numbers count from `min_index` and cover the full range, unlike a group's.
  if (m.nearest_vertex.size() != n) {
    m.nearest_vertex.assign(n, 0);
    used_vertex_flags(strip.min_index, strip.max_index, strip.indices, lists.used);
    c.used = lists.used;
    mesh_nearest_in_strip_rows(0, n, kNearestChunk, c);
  }
  transform_mesh(c);
  if (m.indices.size() < 3 || out.vertices.empty()) return MeshAnswer::left_out;
  out.triangles = std::span<const u32>(m.indices).first(m.indices.size() / 3 * 3);
  return MeshAnswer::mesh;
}

}  // namespace

MeshAnswer mesh_path(const MeshStrip& strip, MeshReplacement& out) {
  MeshPackState& s = mesh_pack();
  // Primitive 4 with vertex type 0x11F gives 0x0400011F. The mask keeps high bits of the type out
  // of the primitive's byte.
  const u32 format_word = strip.primitive << 24 | (strip.vertex_type & 0xFFFFFF);
  const u64 key = strip_key(format_word, strip.vertex_bytes, strip.vertex_range() * strip.format.size,
                            strip.index_bytes, strip.index_byte_count);
  // Every strip takes a number, replaced or not, so the ordinals give the true draw order within a
  // frame; the group dump sorts by them to find the anchor.
  if (s.ordinal_frame != strip.frame) {
    s.ordinal_frame = strip.frame;
    s.strip_ordinal = 0;
  }
  const u32 ordinal = s.strip_ordinal++;
  // The texture's key is asked for only when some group is limited to textures; otherwise 0 is
  // passed.
  const u64 texture = mesh_pack_has_group_textures() && strip.texture_key ? strip.texture_key() : 0;
  i32 part = 0;
  MeshPackMesh* m = find_mesh_replacement(key, &part, texture);
  if (m == nullptr) {
    offer_dump(key, strip, ordinal);
    return MeshAnswer::game_strip;
  }
  return m->group_strips.empty() ? plain_path(*m, strip, out) : group_path(*m, part, strip, out);
}

}  // namespace talvok
