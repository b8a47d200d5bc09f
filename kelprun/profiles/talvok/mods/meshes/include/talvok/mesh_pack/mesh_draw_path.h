#pragma once
#include <functional>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/mesh_pack/mesh_pack_mesh.h"

namespace talvok {

// What the mesh pack asks of the services above it; empty ones give the default named.
struct MeshPackInputs {
  // While an online versus match runs nothing is dumped; empty: none runs.
  std::function<bool()> online_versus_active;
};
inline MeshPackInputs& mesh_pack_inputs() { return kelprun::HookRegistry<MeshPackInputs>::calls(); }
bool online_versus_running();

// The pack set up, then whether it replaces (and has replacements) or dumps now.
bool mesh_pack_active();
bool mesh_pack_has_group_textures();
// The strip's mesh: its group's (part set to the strip's place, 0 for the anchor; a suppressed
// strip without a part output finds nothing) or its own; null when none, when replacing is off
// or when the mesh is limited to textures of which texture_key is none.
MeshPackMesh* find_mesh_replacement(kelprun::u64 key, kelprun::i32* part, kelprun::u64 texture_key);
// Asks for the pack to be read again at the next draw; the request as it was.
bool request_mesh_reload();
// Takes a pending request: the folder and meshes.ini read anew, one log line.
void reload_meshes();

// The pack's answer for a strip the draw handler offers: the game's strip, left out, or the
// replacement's vertices and triangles in `out`. A strip with no replacement is offered to the
// dump.
MeshAnswer mesh_path(const MeshStrip& strip, MeshReplacement& out);

// The draw handler's hooks filled with the pack's calls.
void install_mesh_pack();

}  // namespace talvok
