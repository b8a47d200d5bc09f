#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "talvok/mesh_pack/mesh_pack_mesh.h"

namespace talvok {

// A Wavefront OBJ file's positions, texture coordinates (v flipped back, as the dumps write it
// flipped), normals and polygon faces (fanned) as a mesh of the pack; everything else of the
// format is passed over. False with the error text when the file is refused.
bool load_obj(const std::filesystem::path& path, MeshPackMesh& mesh, std::string& error);
// The same from the file's text.
bool read_obj_text(std::string_view text, MeshPackMesh& mesh, std::string& error);

}  // namespace talvok
