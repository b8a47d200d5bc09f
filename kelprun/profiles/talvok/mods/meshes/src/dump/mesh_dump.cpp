/*
 * Turns strips of game vertices into meshes and writes them as OBJ files into a dump folder, with
 * one log line per file written. note_strip_for_groups tells whether a strip has come up in more
 * than one frame and is still undumped, strip_as_mesh builds the mesh, and dump_mesh writes it and
 * adds it to the frame's strips. The entry points share the state behind mesh_pack(): seen and
 * dumped keys, the dump count and the strips of the current frame, which are flushed when a strip
 * of another frame arrives.
 */
#include "talvok/mesh_pack/mesh_dump.h"

#include <fstream>
#include <system_error>

#include "dump/text_out.h"
#include "kelprun/atomic_file.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_rows.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// seen_strips is emptied when it grows past this.
constexpr std::size_t kSeenStripsLimit = 500000;

// Asked on entry to both noting and writing, so a strip noted earlier is still not written if an
// online versus match has begun since.
bool dumping(const MeshPackState& s) { return s.dump && !online_versus_running(); }

// The slots below count by falling weight, equal weights in slot order (NaN never moves).
void weight_order(const DecodedVertex& v, u32 count, std::array<u32, 8>& order) {
  for (u32 i = 0; i < count; ++i) {
    u32 j = i;
    // The strict comparison keeps equal weights in slot order: weights 0.2, 0.5, 0.5 give the
    // order 1, 2, 0.
    while (j > 0 && v.weights[order[j - 1]] < v.weights[i]) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = i;
  }
}

std::string strip_obj(const std::string& key, const MeshPackMesh& m, const DumpInfo& info) {
  std::string t;
  append_printf(t, "# Talvok: Quorrin 7 mesh %s: the game's vertices before skinning, in its own model space.\n",
                key.c_str());
  append_printf(t, "# vertex format %06X, %u bone weights, texture %016llX\n", info.format,
                static_cast<u32>(info.weight_count), static_cast<unsigned long long>(info.texture_key));
  t += "# Keep the object at the origin with no transform; vt is flipped (1 - t) as Blender expects.\n";
  append_printf(t, "o mesh_%s\n", key.c_str());
  const std::size_t n = m.vertex_count();
  for (std::size_t i = 0; i < n; ++i) {
    append_printf(t, "v %.7g %.7g %.7g\n", m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]);
  }
  for (std::size_t i = 0; i < n; ++i) append_printf(t, "vt %.7g %.7g\n", m.texcoords[i * 2], 1 - m.texcoords[i * 2 + 1]);
  if (m.has_normals) {
    for (std::size_t i = 0; i < n; ++i) {
      append_printf(t, "vn %.7g %.7g %.7g\n", m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]);
    }
  }
  t += "s off\n";
  for (std::size_t k = 0; k + 3 <= m.indices.size(); k += 3) {
    // OBJ counts from 1. One number serves v, vt and vn because each vertex wrote one line of each
    // kind, in the same order.
    const u32 a = m.indices[k] + 1, b = m.indices[k + 1] + 1, c = m.indices[k + 2] + 1;
    if (m.has_normals) {
      append_printf(t, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
    } else {
      append_printf(t, "f %u/%u %u/%u %u/%u\n", a, a, b, b, c, c);
    }
  }
  return t;
}

}  // namespace

void strip_as_mesh(std::span<const DecodedVertex> range, const VertexFormat& f, u32 primitive,
                   std::span<const u32> indices, u32 min, MeshPackMesh& out) {
  const std::size_t n = range.size();
  out.positions.resize(n * 3);
  out.normals.resize(n * 3);
  out.texcoords.resize(n * 2);
  out.joints.resize(n * 4);
  out.weights.resize(n * 4);
  // order has room for eight slots, so a larger count must not reach weight_order.
  const u32 count = std::min<u32>(f.weight_count, 8);
  std::array<u32, 8> order{};
  for (std::size_t i = 0; i < n; ++i) {
    const DecodedVertex& v = range[i];
    out.positions[i * 3] = v.x;
    out.positions[i * 3 + 1] = v.y;
    out.positions[i * 3 + 2] = v.z;
    out.normals[i * 3] = v.nx;
    out.normals[i * 3 + 1] = v.ny;
    out.normals[i * 3 + 2] = v.nz;
    out.texcoords[i * 2] = v.u;
    out.texcoords[i * 2 + 1] = v.v;
    weight_order(v, count, order);
    // Keeps the four heaviest slots, without rescaling them to a sum of 1. Two weights 0.3 and 0.7
    // give joints 1, 0, 255, 255 and weights 0.7, 0.3, 0, 0. A joint here is the slot number in
    // the vertex, and 255 marks an empty place.
    for (u32 l = 0; l < 4; ++l) {
      const bool used = l < count && v.weights[order[l]] != 0;
      out.joints[i * 4 + l] = used ? static_cast<u8>(order[l]) : u8{255};
      out.weights[i * 4 + l] = used ? v.weights[order[l]] : 0.0f;
    }
  }
  out.indices.clear();
  const auto corner = [&](std::size_t i) { out.indices.push_back(strip_vertex_index(indices, i, min)); };
  // Triangle lists step by whole triangles; strips and fans gain one triangle per index. Writing
  // the test as i + 2 keeps fewer than three indices from wrapping below zero.
  for (std::size_t i = 0; i + 2 < indices.size(); i += primitive == 3 ? 3 : 1) {
    if (primitive == 3 || (primitive == 4 && i % 2 == 0)) {
      corner(i), corner(i + 1), corner(i + 2);
    } else if (primitive == 4) {
      // Every second strip triangle swaps its first two corners to keep the winding: indices 0, 1,
      // 2, 3 give (0, 1, 2) and (2, 1, 3).
      corner(i + 1), corner(i), corner(i + 2);
    } else {
      corner(0), corner(i + 1), corner(i + 2);
    }
  }
  out.has_normals = f.normal != 0;
  out.has_texcoords = f.texture != 0;
}

bool note_strip_for_groups(u64 key, u64 frame) {
  MeshPackState& s = mesh_pack();
  if (!dumping(s)) return false;
  // Comes before the limit and duplicate tests, so the last strips gathered are still flushed when
  // no further dump is allowed.
  if (!s.frame_strips.empty() && s.frame_strips_frame != frame) flush_groups();
  if (s.meshes_dumped >= s.dump_limit || s.dumped_keys.contains(key)) return false;
  const auto [it, inserted] = s.seen_strips.try_emplace(key, frame);
  // The stored frame stays that of the first sighting. A strip first seen in frame 10 gives false
  // for the rest of frame 10 and true from frame 11 on, until its key is dumped or the table is
  // emptied.
  if (!inserted) return frame != it->second;
  if (s.seen_strips.size() > kSeenStripsLimit) s.seen_strips.clear();
  return false;
}

void dump_mesh(u64 key, const MeshPackMesh& strip, const DumpInfo& info) {
  MeshPackState& s = mesh_pack();
  if (!dumping(s) || s.meshes_dumped >= s.dump_limit) return;
  // The key is taken before the file is written, so a failed write is not tried again while the
  // key stays in the set.
  if (!s.dumped_keys.insert(key).second) return;
  const std::string name = format_key16(key);
  const fs::path folder = s.folder / "dump";
  const fs::path path = folder / (name + ".obj");
  std::error_code error;
  // symlink_status does not follow links, so even a dangling link counts as present. A file
  // already there is kept, and it neither uses up the limit nor joins the frame's strips.
  if (const fs::file_status status = fs::symlink_status(path, error); !error && fs::exists(status)) return;
  fs::create_directories(folder, error);
  // Written whole or not at all, so that a cut write never stands for a dump in a later run.
  if (!kelprun::write_file_atomically(path, strip_obj(name, strip, info))) return;
  s.meshes_dumped += 1;
  if (std::ofstream log(folder / "mesh_dump.log", std::ios::app | std::ios::binary); log) {
    std::string line;
    append_printf(line,
                  "%s vertices %zu triangles %zu bones %u texture %016llX format %06X address %08X frame %llu draw %u "
                  "state %08X\n",
                  name.c_str(), strip.vertex_count(), strip.triangle_count(), static_cast<u32>(info.weight_count),
                  static_cast<unsigned long long>(info.texture_key), info.format, info.vertex_address,
                  static_cast<unsigned long long>(info.frame), info.ordinal, info.state_signature);
    log << line;
  }
  if (!s.frame_strips.empty() && s.frame_strips_frame != info.frame) flush_groups();
  s.frame_strips_frame = info.frame;
  s.frame_strips.push_back(DumpedStrip{key, strip, info});
}

u64 mesh_dump_count() { return mesh_pack().meshes_dumped; }

}  // namespace talvok
