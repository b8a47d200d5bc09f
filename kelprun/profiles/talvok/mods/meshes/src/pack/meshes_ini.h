#pragma once
#include <string_view>

#include "talvok/mesh_pack/mesh_pack.h"

namespace talvok {

// The mesh folder's own replacements: every regular file directly in it named by 16 hex
// digits and ".glb" or ".obj" (a ".glb" wins over an ".obj" of the same key).
void scan_mesh_folder(MeshPackState& pack);
// meshes.ini's text read into the pack's replacements and groups, every bad line one log line,
// then the groups' strips marked suppressed.
void read_meshes_ini_text(MeshPackState& pack, std::string_view text);

}  // namespace talvok
