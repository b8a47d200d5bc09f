// The mesh folders the mesh scene's tests write from an unreplaced, dumping run's dump folder:
// the strips' own dumps, the arm as the group its group dump writes, and meshes of the tests'
// own (the arm moved aside, the stage quad tiled, the effect hidden).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace mesh_scene {

// The strips' own dumps (16 hex digits and ".obj") in `meshes`/dump, sorted.
std::vector<std::filesystem::path> strip_dumps(const std::filesystem::path& meshes);

// The group dump's sections without their ';', each anchor's file named ".obj".
std::string uncommented_groups(const std::filesystem::path& meshes);

// The anchor key of the first group in `groups` (the text uncommented_groups gives).
std::string group_anchor(const std::string& groups);

// Each strip's own dump copied into `meshes`.
void copy_strip_dumps(const std::filesystem::path& dumped, const std::filesystem::path& meshes);

// The arm as the group its group dump writes: the group's OBJ and meshes.ini.
void write_dumped_group(const std::filesystem::path& dumped, const std::filesystem::path& meshes);

// The tests' own meshes: the arm's group moved a quarter aside (weights from the game's nearest
// vertices), the stage quad tiled twice (a GLB with node transforms), the effect drawn as nothing.
void write_own_meshes(const std::filesystem::path& dumped, const std::filesystem::path& meshes);

}  // namespace mesh_scene
