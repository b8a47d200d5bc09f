/*
 * Sorts the strips noted in a frame into groups that look like one model and writes each for a
 * modder: a block in mesh_groups.ini, a merged OBJ and a text of bone weights. Strips are first
 * joined by shared matrices, then split by texture and draw state, and a set needs at least two
 * strips to be written. The strip drawn last becomes the anchor and part 0, and the part numbers
 * run the same way through all three outputs. The pack state holds the waiting strips, the group
 * counter and the mark that the header has been written.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dump/text_out.h"
#include "kelprun/atomic_file.h"
#include "talvok/mesh_pack/mesh_dump.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr const char* kGroupsHeader =
    "# Talvok: Quorrin 7 mesh groups, written by TALVOK_DUMP_MESHES=1: each frame's new strips that share a bone "
    "matrix\n"
    "# (one skeleton), a texture and a draw state (culling, lighting, material, blending). To use one, copy its "
    "section into mods/meshes/meshes.ini without the leading ';',\n"
    "# model the part on its merged OBJ, and save it as the anchor's file. The anchor is the strip drawn last.\n"
    "# A .glb may skin with its own weights: name its joints part<k>_bone<j>, k the strip (0 the anchor, 1.. the\n"
    "# suppressed strips in the order listed), j its bone matrix (0-7); dump/group_<ANCHOR>_skin.txt has the "
    "strips' own weights.\n";

using Matrix = std::string;  // a bone matrix's 48 bytes

// Matrices are compared by their raw bytes, so only bit-identical ones count as the same bone;
// there is no tolerance.
Matrix matrix_bytes(const float* m) { return Matrix(reinterpret_cast<const char*>(m), 12 * sizeof(float)); }

// Neither all zero nor the identity.
bool is_bone(const float* m) {
  // Three unit columns, then a zero translation. Such matrices, like all-zero ones, would join
  // strips that have nothing to do with each other.
  static constexpr float kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  bool zero = true;
  for (int i = 0; i < 12; ++i) zero = zero && m[i] == 0;
  return !zero && std::memcmp(m, kIdentity, sizeof kIdentity) != 0;
}

// Follows the parents to the strip that is its own parent, halving the path on the way so later
// calls are short.
std::size_t find_root(std::vector<std::size_t>& parent, std::size_t x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

// Strips joined by a shared bone matrix (or, unskinned, the same world matrix).
std::vector<std::size_t> join_strips(const std::vector<DumpedStrip>& strips) {
  std::vector<std::size_t> parent(strips.size());
  // Every strip starts as a set of its own.
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  std::unordered_map<std::string, std::size_t> first;
  const auto join = [&](std::string text, std::size_t i) {
    // The map keeps the first strip seen with each matrix, and later ones join its set. Joining
    // carries over: if A and B share one matrix and B and C another, all three are one set.
    const auto [it, added] = first.try_emplace(std::move(text), i);
    if (!added) parent[find_root(parent, i)] = find_root(parent, it->second);
  };
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const DumpInfo& info = strips[i].info;
    if (info.weight_count == 0) {
      // The prefixes W and B keep a world matrix from matching a bone matrix with the same bytes.
      join("W" + matrix_bytes(info.world.data()), i);
      continue;
    }
    for (int slot = 0; slot < info.weight_count && slot < 8; ++slot) {
      const float* m = &info.bones[static_cast<std::size_t>(slot) * 12];
      if (is_bone(m)) join("B" + matrix_bytes(m), i);
    }
  }
  // Points each strip straight at its root, so equal values mean the same set.
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = find_root(parent, i);
  return parent;
}

// The strip's used vertices in first-use order: new number of each range index.
std::vector<u32> used_order(const MeshPackMesh& m, std::vector<u32>& numbers) {
  std::vector<u32> order;
  // All bits set marks a vertex not used yet. Indices 7, 3, 7, 9 give the order 7, 3, 9, with
  // numbers[7] = 0, numbers[3] = 1 and numbers[9] = 2.
  numbers.assign(m.vertex_count(), ~u32{0});
  for (const u32 index : m.indices) {
    if (index >= numbers.size() || numbers[index] != ~u32{0}) continue;
    numbers[index] = static_cast<u32>(order.size());
    order.push_back(index);
  }
  return order;
}

struct GroupFiles {
  std::string obj;
  std::string skin;
  std::vector<Matrix> bones;  // the distinct bone matrices listed in the skin text
};

// Appends one strip to both texts. `base` is the OBJ number of its first vertex and moves on by
// the vertices written; `files.bones` carries over between parts, so a bone keeps its id
// throughout the group.
void write_part(GroupFiles& files, std::size_t k, const DumpedStrip& d, bool normals, std::size_t& base) {
  const MeshPackMesh& m = d.strip;
  std::vector<u32> numbers;
  const std::vector<u32> order = used_order(m, numbers);
  const std::string key = format_key16(d.key);
  std::string slots = "slots";
  for (int slot = 0; slot < d.info.weight_count && slot < 8; ++slot) {
    const float* b = &d.info.bones[static_cast<std::size_t>(slot) * 12];
    long id = -1;
    if (is_bone(b)) {
      const Matrix bytes = matrix_bytes(b);
      const auto it = std::find(files.bones.begin(), files.bones.end(), bytes);
      id = it - files.bones.begin();
      // A bone's line is written when it is first met, so it stands before the part line that
      // refers to it.
      if (it == files.bones.end()) {
        files.bones.push_back(bytes);
        append_printf(files.skin, "bone %ld", id);
        for (int i = 0; i < 12; ++i) append_printf(files.skin, " %.7g", b[i]);
        files.skin += "\n";
      }
    }
    append_printf(slots, " %ld", id);
  }
  append_printf(files.skin, "part %zu %s %zu\n%s\n", k, key.c_str(), order.size(), slots.c_str());
  for (const u32 v : order) {
    files.skin += "w";
    for (int l = 0; l < 4; ++l) {
      const std::size_t e = v * 4u + static_cast<std::size_t>(l);
      // Unused influences (255) are left out, so a w line can hold fewer than four pairs, or none.
      if (e < m.joints.size() && m.joints[e] != 255) append_printf(files.skin, " %u %.5g", m.joints[e], m.weights[e]);
    }
    files.skin += "\n";
  }
  append_printf(files.obj, "o part%zu_%s\n", k, key.c_str());
  for (const u32 v : order) {
    append_printf(files.obj, "v %.7g %.7g %.7g\n", m.positions[v * 3], m.positions[v * 3 + 1], m.positions[v * 3 + 2]);
  }
  // Flipped for OBJ; the reader flips it back.
  for (const u32 v : order) append_printf(files.obj, "vt %.7g %.7g\n", m.texcoords[v * 2], 1 - m.texcoords[v * 2 + 1]);
  if (normals) {
    for (const u32 v : order) {
      append_printf(files.obj, "vn %.7g %.7g %.7g\n", m.normals[v * 3], m.normals[v * 3 + 1], m.normals[v * 3 + 2]);
    }
  }
  files.obj += "s off\n";
  for (std::size_t t = 0; t + 3 <= m.indices.size(); t += 3) {
    // OBJ numbers run on through the whole file: after a first part of 20 vertices the second
    // starts at 21. Positions, texture coordinates and normals are written in the same order, so
    // one number serves all three.
    const std::size_t a = base + numbers[m.indices[t]], b = base + numbers[m.indices[t + 1]],
                      c = base + numbers[m.indices[t + 2]];
    if (normals) {
      append_printf(files.obj, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, b, b, b, c, c, c);
    } else {
      append_printf(files.obj, "f %zu/%zu %zu/%zu %zu/%zu\n", a, a, b, b, c, c);
    }
  }
  base += order.size();
}

// One group: its block in mesh_groups.ini, its merged OBJ and its skin text.
void write_group(MeshPackState& s, std::ofstream& list, const fs::path& folder, std::vector<const DumpedStrip*> set) {
  std::stable_sort(set.begin(), set.end(), [](const DumpedStrip* a, const DumpedStrip* b) {
    return a->info.ordinal < b->info.ordinal;
  });
  // Ordinals 4, 7, 9 become 9, 4, 7.
  std::rotate(set.begin(), set.end() - 1, set.end());  // the anchor (drawn last) first
  u64 vertices = 0, triangles = 0;
  u32 lowest = ~u32{0}, highest = 0;
  std::vector<Matrix> distinct;
  bool normals = true;
  for (const DumpedStrip* d : set) {
    std::vector<u32> numbers;
    vertices += used_order(d->strip, numbers).size();
    triangles += d->strip.triangle_count();
    lowest = std::min(lowest, d->info.vertex_address);
    highest = std::max(highest, d->info.vertex_address);
    // Normals are written only when every strip has them. A part without them would put the
    // normals of later parts out of step with their vertex numbers.
    normals = normals && d->strip.has_normals;
    for (int slot = 0; slot < d->info.weight_count && slot < 8; ++slot) {
      const Matrix m = matrix_bytes(&d->info.bones[static_cast<std::size_t>(slot) * 12]);
      if (std::find(distinct.begin(), distinct.end(), m) == distinct.end()) distinct.push_back(m);
    }
  }
  const DumpedStrip& anchor = *set.front();
  const std::string anchor_key = format_key16(anchor.key);
  s.groups_written += 1;
  // The running count keeps names apart when one frame gives several groups.
  const std::string name = "f" + std::to_string(anchor.info.frame) + "_" + std::to_string(s.groups_written);
  std::string block = "\n";
  append_printf(block,
                "# frame %llu: %zu strips, %s vertices, %s triangles, texture %016llX, state %08X, vertex buffers "
                "%08X-%08X, %zu distinct bone matrices\n",
                static_cast<unsigned long long>(anchor.info.frame), set.size(), digit_groups(vertices).c_str(),
                digit_groups(triangles).c_str(), static_cast<unsigned long long>(anchor.info.texture_key),
                anchor.info.state_signature, lowest, highest, distinct.size());
  block += "# merged strips (bind pose, one object a strip): dump/group_" + anchor_key + ".obj\n";
  // The block is written commented out, so it changes nothing until the user takes the semicolons
  // away.
  block += ";[group." + name + "]\n;" + anchor_key + " = group_" + anchor_key + ".glb\n";
  // Six keys a line, starting after the anchor: a set of 8 strips gives one line of 6 and one of
  // 1.
  for (std::size_t i = 1; i < set.size(); i += 6) {
    block += ";suppress =";
    for (std::size_t j = i; j < std::min(i + 6, set.size()); ++j) block += (j == i ? " " : ", ") + format_key16(set[j]->key);
    block += "\n";
  }
  list << block;
  list.flush();

  GroupFiles files;
  append_printf(files.obj, "# Talvok: Quorrin 7 mesh group %s: %zu strips merged, before skinning, in the model's own space.\n",
                name.c_str(), set.size());
  files.obj += "# Object part<k>_<HASH> is strip k of the group (0 the anchor). Keep it at the origin; vt is flipped (1 - t).\n";
  append_printf(files.skin, "# Talvok: Quorrin 7 mesh group %s: bone weights of the strips in group_%s.obj.\n",
                name.c_str(), anchor_key.c_str());
  files.skin += "# bone <id> <12 floats>: a distinct bone matrix of this frame (the same id in two strips is the same bone).\n";
  files.skin += "# part <k> <HASH> <vertices>, slots <bone id of slot 0..> (-1: identity or unused), then a w line a vertex: <slot> <weight> ...\n";
  // OBJ counts vertices from 1.
  std::size_t base = 1;
  for (std::size_t k = 0; k < set.size(); ++k) write_part(files, k, *set[k], normals, base);
  // Each written whole: a merged OBJ that cannot be written takes its skin text with it.
  if (kelprun::write_file_atomically(folder / ("group_" + anchor_key + ".obj"), files.obj)) {
    kelprun::write_file_atomically(folder / ("group_" + anchor_key + "_skin.txt"), files.skin);
  }
}

}  // namespace

std::string digit_groups(u64 n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void flush_groups() {
  MeshPackState& s = mesh_pack();
  if (s.frame_strips.empty()) return;
  // Taken out of the state first, so the next frame starts with an empty list even if the files
  // cannot be opened. The sets below point into this local list, which must stay unchanged until
  // they are written.
  const std::vector<DumpedStrip> strips = std::move(s.frame_strips);
  s.frame_strips.clear();
  const std::vector<std::size_t> root = join_strips(strips);
  std::map<std::tuple<std::size_t, u64, u32>, std::vector<const DumpedStrip*>> sets;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    // One skeleton drawn with two textures gives two sets, since a group is drawn with a single
    // texture and state.
    sets[{root[i], strips[i].info.texture_key, strips[i].info.state_signature}].push_back(&strips[i]);
  }
  const fs::path folder = s.folder / "dump";
  std::error_code error;
  // An error here is not acted on; a missing folder shows when the list fails to open.
  fs::create_directories(folder, error);
  // Opened for appending, so groups from earlier frames and runs stay in the file.
  std::ofstream list(folder / "mesh_groups.ini", std::ios::app | std::ios::binary);
  if (!list) return;
  if (!s.group_header_written) {
    s.group_header_written = true;
    list << kGroupsHeader;
  }
  for (const auto& [key, set] : sets) {
    if (set.size() >= 2) write_group(s, list, folder, set);
  }
}

}  // namespace talvok
