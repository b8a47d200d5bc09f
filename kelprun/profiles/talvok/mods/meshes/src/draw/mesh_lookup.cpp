/*
 * Decides whether the mesh pack has work to do and which user mesh, if one fits, stands in for a
 * strip's key. A lookup tries the suppressed strips first, then the key itself, and a texture
 * limit can still turn the mesh down. Reload requests pass through one flag in the shared pack
 * state, set by one function and consumed by another.
 */
#include <algorithm>
#include <iostream>

#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_pack.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

using kelprun::u64;

namespace {

// Whether a mesh limited to textures may be used with this one.
bool texture_allows(const MeshPackMesh& m, u64 texture_key) {
  return m.textures.empty() || std::find(m.textures.begin(), m.textures.end(), texture_key) != m.textures.end();
}

}  // namespace

bool online_versus_running() {
  const auto& online = mesh_pack_inputs().online_versus_active;
  return online && online();
}

bool mesh_pack_active() {
  meshes_setup();
  const MeshPackState& s = mesh_pack();
  return (s.replace && !s.replacements.empty()) || (s.dump && !online_versus_running());
}

bool mesh_pack_has_group_textures() { return !mesh_pack().group_textures.empty(); }

MeshPackMesh* find_mesh_replacement(u64 key, kelprun::i32* part, u64 texture_key) {
  if (part != nullptr) *part = 0;
  MeshPackState& s = mesh_pack();
  if (!s.replace) return nullptr;
  // A suppressed strip answers with its anchor's mesh and its own part number. A caller that
  // passes no `part` could not tell it from the anchor, so it gets null.
  if (const auto hidden = s.suppressed.find(key); hidden != s.suppressed.end()) {
    MeshPackMesh* m = load_mesh_file(hidden->second.anchor);
    if (m == nullptr || part == nullptr || !texture_allows(*m, texture_key)) return nullptr;
    *part = hidden->second.part;
    return m;
  }
  MeshPackMesh* m = load_mesh_file(key);
  return m != nullptr && texture_allows(*m, texture_key) ? m : nullptr;
}

bool request_mesh_reload() { return mesh_pack().reload_requested.exchange(true); }

void reload_meshes() {
  MeshPackState& s = mesh_pack();
  // The load keeps the usual call cheap; the exchange then claims the request, so one request
  // gives one reload.
  if (!s.reload_requested.load() || !s.reload_requested.exchange(false)) return;
  meshes_setup();
  if (s.replace) read_meshes_ini();
  std::cout << "[meshes] reloaded: " << s.replacements.size() << " replacement(s) in " << narrow_text(s.folder)
            << "\n";
}

}  // namespace talvok
