#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/mesh_pack/mesh_pack_mesh.h"

namespace talvok {

// A binary glTF 2.0 file's triangles in the default scene, through its node transforms, with
// positions, normals, first texture coordinates and, for skinned nodes whose joints are named
// after the game's bones, joints and weights. Materials, animations, extensions, external
// buffers and sparse accessors are not read. False with the error text when refused.
bool load_glb(const std::filesystem::path& path, MeshPackMesh& mesh, std::string& error);
// The same from the file's bytes.
bool read_glb_bytes(std::string_view bytes, MeshPackMesh& mesh, std::string& error);

// The game bone a joint's name stands for ("bone3", "part2_bone5": part x 8 + slot), or -1.
kelprun::i32 joint_bone_number(std::string_view name);

}  // namespace talvok
