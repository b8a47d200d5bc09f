/*
 * Turns the dump folder of one run into replacement folders for later runs. The dump's commented
 * group sections are read as text, and the first group's anchor key taken from that text names the
 * group's OBJ file. One writer copies that OBJ as it is, another shifts its vertices and adds
 * lines for the stage and the effect, which it finds by the vertex format noted in each strip's
 * dump. The dump must exist first, and so must the target folder, since nothing here creates it.
 */
#include "mesh_scene_folders.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "glb_model_writer.h"

namespace mesh_scene {

namespace fs = std::filesystem;

std::vector<fs::path> strip_dumps(const fs::path& meshes) {
  std::vector<fs::path> dumps;
  for (const auto& entry : fs::directory_iterator(meshes / "dump")) {
    const std::string name = entry.path().filename().string();
    // 16 digits and the 4 of ".obj" make 20; a group's file, "group_" and 16 digits, has 26 and is
    // passed over.
    if (name.size() == 20 && name.ends_with(".obj")) dumps.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting gives the same list every time.
  std::sort(dumps.begin(), dumps.end());
  return dumps;
}

std::string uncommented_groups(const fs::path& meshes) {
  std::ifstream in(meshes / "dump" / "mesh_groups.ini");
  std::string section, line;
  while (std::getline(in, line)) {
    // Lines without a leading ';' are dropped, and a file that cannot be opened gives an empty
    // string.
    if (!line.starts_with(";")) continue;
    line = line.substr(1);
    if (const std::size_t glb = line.find(".glb"); glb != std::string::npos) line.replace(glb, 4, ".obj");
    section += line + "\n";
  }
  return section;
}

std::string group_anchor(const std::string& groups) {
  // " = group_" is 9 characters long, so the 16 digits of the key start 9 past the match. With no
  // group the result is empty.
  const std::size_t equals = groups.find(" = group_");
  return equals == std::string::npos ? std::string() : groups.substr(equals + 9, 16);
}

void copy_strip_dumps(const fs::path& dumped, const fs::path& meshes) {
  // copy_file throws when the target file is already there, so `meshes` must not hold these dumps
  // yet.
  for (const fs::path& dump : strip_dumps(dumped)) fs::copy_file(dump, meshes / dump.filename());
}

void write_dumped_group(const fs::path& dumped, const fs::path& meshes) {
  const std::string groups = uncommented_groups(dumped);
  const std::string name = "group_" + group_anchor(groups) + ".obj";
  fs::copy_file(dumped / "dump" / name, meshes / name);
  std::ofstream(meshes / "meshes.ini") << groups;
}

// The stage quad tiled twice, as a GLB written by the glTF library: a matrix node (a half turn
// about z, raised a quarter) over a scaled node holding the mesh, which places its corners at
// (+-0.75, +-0.75, 0.5) exactly; with normals, and UVs running 0 to 2.
void write_quad_glb(const fs::path& path) {
  using namespace talvok::test;
  // The first corner (0.5, -0.5, 0.25) is scaled to (0.75, -0.75, 0.25), then turned and raised to
  // (-0.75, 0.75, 0.5): the stage's own first corner, also with UV 0, 0.
  const std::vector<float> positions = {0.5f, -0.5f, 0.25f, -0.5f, -0.5f, 0.25f, 0.5f, 0.5f, 0.25f, -0.5f, 0.5f, 0.25f};
  const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  const std::vector<float> uvs = {0, 0, 2, 0, 0, 2, 2, 2};
  // The strip's two triangles as a list; the second is 2, 1, 3 because a strip reverses every
  // other triangle.
  const std::vector<unsigned short> indices = {0, 1, 2, 2, 1, 3};
  tinygltf::Model model;
  tinygltf::Primitive quad;
  quad.mode = TINYGLTF_MODE_TRIANGLES;
  quad.attributes = {
      {"POSITION", add_accessor(model, add_view(model, bytes_of(positions)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4)},
      {"NORMAL", add_accessor(model, add_view(model, bytes_of(normals)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4)},
      {"TEXCOORD_0", add_accessor(model, add_view(model, bytes_of(uvs)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4)}};
  quad.indices = add_accessor(model, add_view(model, bytes_of(indices)), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                              TINYGLTF_TYPE_SCALAR, indices.size());
  tinygltf::Mesh mesh;
  mesh.primitives = {quad};
  model.meshes = {mesh};
  tinygltf::Node turned, scaled;
  // glTF matrices are stored by columns, so the last four numbers are the translation, 0.25 along
  // z.
  turned.matrix = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0.25, 1};
  turned.children = {1};
  scaled.scale = {1.5, 1.5, 1};
  scaled.mesh = 0;
  // The order counts: the child index 1 above and the scene's root 0 below are positions in this
  // list.
  model.nodes = {turned, scaled};
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes = {scene};
  model.defaultScene = 0;
  model.asset.version = "2.0";
  tinygltf::TinyGLTF library;
  // The last flag asks for the binary form, and the second keeps the buffers inside the file, so
  // no separate file is needed.
  if (!library.WriteGltfSceneToFile(&model, path.string(), true, true, false, true)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void write_own_meshes(const fs::path& dumped, const fs::path& meshes) {
  std::string ini = uncommented_groups(dumped);
  const std::string anchor = group_anchor(ini);
  std::ifstream merged(dumped / "dump" / ("group_" + anchor + ".obj"));
  std::ofstream moved(meshes / ("group_" + anchor + ".obj"));
  std::string line;
  while (std::getline(merged, line)) {
    float x, y, z;
    // The space after "v" keeps normals ("vn") and texture coordinates ("vt") out of this branch.
    // Anything after the third number is not written back.
    if (line.starts_with("v ") && std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) == 3) {
      moved << "v " << x + 0.25f << " " << y << " " << z << "\n";
    } else {
      moved << line << "\n";
    }
  }
  for (const fs::path& dump : strip_dumps(dumped)) {
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = dump.stem().string();
    // The formats are the scene's type words in hex: 0x600 + 0x1C + 0x180 = 0x79C is the effect's,
    // and 3 + 0x1C + 0x180 = 0x19F the stage's. The arm's strips match neither and are left to the
    // group.
    if (text.find("# vertex format 00079C") != std::string::npos) ini += key + " = -\n";
    if (text.find("# vertex format 00019F") != std::string::npos) ini += key + " = quad.glb\n";
  }
  write_quad_glb(meshes / "quad.glb");
  std::ofstream(meshes / "meshes.ini") << ini;
}

}  // namespace mesh_scene
