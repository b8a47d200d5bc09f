// GLB files written by the glTF library, read by ours and by the library: the same vertices,
// transformed by the library's own reading of the node tree in double precision.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <tiny_gltf.h>
#include <vector>

#include "glb_model_writer.h"
#include "support/temp_dir.h"
#include "talvok/mesh_pack/glb_reader.h"

namespace talvok {
namespace {

using test::add_accessor;
using test::add_view;
using test::bytes_of;

using Matrix = std::array<double, 16>;

// A skinned arm of two primitives: interleaved positions and normals (stride 24), u16 indices,
// u8 joints and u8 normalised weights; and a static quad below a transformed parent.
tinygltf::Model fighter_model(bool with_scene) {
  tinygltf::Model model;
  const std::vector<float> interleaved = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0.5f, 1, 0, 0};
  const int vertices = add_view(model, bytes_of(interleaved), 24);
  const int position = add_accessor(model, vertices, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
  // Normals share the view with positions and start 12 bytes in, after three floats.
  const int normal = add_accessor(model, vertices, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4, 12);
  const int indices = add_accessor(model, add_view(model, bytes_of(std::vector<kelprun::u16>{0, 1, 2, 2, 1, 3})),
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
  // These number entries of the skin's joints list, not nodes: 2 means the third joint, bone_c.
  const int joints = add_accessor(model, add_view(model, {0, 1, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0, 1, 2, 0, 0}),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4);
  // Each row of four adds up to 255, so the normalised weights of a vertex add up to 1.
  const int weights = add_accessor(model, add_view(model, {255, 0, 0, 0, 128, 127, 0, 0, 200, 55, 0, 0, 1, 254, 0, 0}),
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4, 0, true);
  const int uv = add_accessor(model, add_view(model, bytes_of(std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1})),
                              TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4);
  tinygltf::Primitive arm;
  arm.mode = TINYGLTF_MODE_TRIANGLES;
  arm.attributes = {{"POSITION", position}, {"NORMAL", normal}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights},
                    {"TEXCOORD_0", uv}};
  arm.indices = indices;
  // The cap draws the same vertices without indices, so its four corners give one triangle and one
  // vertex left over; it also lacks texture coordinates, which must clear has_texcoords for the
  // whole mesh.
  tinygltf::Primitive cap = arm;
  cap.indices = -1;
  cap.attributes.erase("TEXCOORD_0");
  tinygltf::Mesh arm_mesh;
  arm_mesh.primitives = {arm, cap};
  tinygltf::Primitive quad;
  quad.mode = TINYGLTF_MODE_TRIANGLES;
  // No NORMAL here, so the mesh as a whole must report has_normals as false.
  quad.attributes = {{"POSITION", position}, {"TEXCOORD_0", uv}};
  quad.indices = indices;
  tinygltf::Mesh quad_mesh;
  quad_mesh.primitives = {quad};
  model.meshes = {arm_mesh, quad_mesh};

  tinygltf::Node root, forearm, bone_a, bone_b, bone_c, stage, floor;
  root.name = "root";
  root.translation = {0.5, -1, 2};
  // 45 degrees about y: the sine and cosine of 22.5 degrees.
  root.rotation = {0, 0.38268343, 0, 0.92387953};
  root.scale = {1.5, 1.5, 1.5};
  root.children = {1};
  forearm.mesh = 0;
  forearm.skin = 0;
  forearm.translation = {0, 1, 0};
  bone_a.name = "part0_bone1";
  bone_b.name = "Bone_2";
  bone_c.name = "part1.bone0";
  // Given by columns, this sends (x, y, z) to (x + 3, z, -y - 4). It covers nodes with a whole
  // matrix, next to root's separate translation, rotation and scale.
  stage.matrix = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 3, 0, -4, 1};
  stage.children = {6};
  floor.mesh = 1;
  floor.scale = {2, 1, 2};
  // The node numbers used above and below are places in this list: 1 is forearm, 2 to 4 the bones,
  // 5 stage and 6 floor.
  model.nodes = {root, forearm, bone_a, bone_b, bone_c, stage, floor};
  tinygltf::Skin skin;
  skin.joints = {2, 3, 4};
  model.skins = {skin};
  if (with_scene) {
    tinygltf::Scene scene;
    // stage comes before root here, while the search for parentless nodes finds root first, so the
    // two runs expect different vertex orders.
    scene.nodes = {5, 0};
    model.scenes = {scene};
    model.defaultScene = 0;
  }
  model.asset.version = "2.0";
  return model;
}

// Product of parent p and local l, both stored by columns: row r of column c is at 4 * c + r. w
// starts at zero because the terms are added into it.
Matrix multiply(const Matrix& p, const Matrix& l) {
  Matrix w{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) w[4 * c + r] += p[4 * k + r] * l[4 * c + k];
  return w;
}

Matrix local_matrix(const tinygltf::Node& node) {
  // A full matrix takes the place of the separate parts.
  if (node.matrix.size() == 16) {
    Matrix m;
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  const std::vector<double> t = node.translation.size() == 3 ? node.translation : std::vector<double>{0, 0, 0};
  const std::vector<double> q = node.rotation.size() == 4 ? node.rotation : std::vector<double>{0, 0, 0, 1};
  const std::vector<double> s = node.scale.size() == 3 ? node.scale : std::vector<double>{1, 1, 1};
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  // Translation times rotation times scale: each rotation column is multiplied by its own scale
  // factor. For root the first number is 1.5 * (1 - 2 * 0.1464), about 1.06.
  return {s[0] * (1 - 2 * (y * y + z * z)), s[0] * 2 * (x * y + w * z), s[0] * 2 * (x * z - w * y), 0,
          s[1] * 2 * (x * y - w * z), s[1] * (1 - 2 * (x * x + z * z)), s[1] * 2 * (y * z + w * x), 0,
          s[2] * 2 * (x * z + w * y), s[2] * 2 * (y * z - w * x), s[2] * (1 - 2 * (x * x + y * y)), 0,
          t[0], t[1], t[2], 1};
}

// An accessor's elements as doubles, read the way the library lays them out.
std::vector<double> library_values(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& a = model.accessors[index];
  const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
  const int components = tinygltf::GetNumComponentsInType(a.type);
  const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  // 24 for the interleaved view; for a tightly packed one the library gives the element size.
  const std::size_t stride = a.ByteStride(view);
  std::vector<double> out;
  for (std::size_t e = 0; e < a.count; ++e)
    for (int j = 0; j < components; ++j) {
      const unsigned char* at = model.buffers[view.buffer].data.data() + view.byteOffset + a.byteOffset + e * stride + j * size;
      double v = 0;
      if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        float f;
        // Copied out by bytes, since the address need not be aligned for the type.
        std::memcpy(&f, at, 4);
        v = f;
      } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        kelprun::u16 u;
        std::memcpy(&u, at, 2);
        v = u;
      } else {
        v = *at;
        // Weight 128 becomes about 0.502, while joint numbers are not normalised and stay whole.
        if (a.normalized) v /= 255.0;
      }
      out.push_back(v);
    }
  return out;
}

struct Expected {
  std::vector<double> positions, normals, texcoords, weights;
  std::vector<int> joints;
  std::vector<kelprun::u32> indices;
};

// Adds a node's mesh and then its children; the order matters because the test matches vertices by
// their place in the lists. The node's matrix is applied to skinned meshes as well as static ones.
void expect_node(const tinygltf::Model& model, int index, const Matrix& parent, const std::map<std::string, int>& bones,
                 Expected& out) {
  const tinygltf::Node& node = model.nodes[index];
  const Matrix w = multiply(parent, local_matrix(node));
  if (node.mesh >= 0) {
    // From a place in the skin's joints list to a bone number: the three joints become 1, 2 and 8.
    // The lookup with at throws when a name is not in bones.
    std::vector<int> map;
    if (node.skin >= 0)
      for (const int joint : model.skins[node.skin].joints) map.push_back(bones.at(model.nodes[joint].name));
    for (const tinygltf::Primitive& p : model.meshes[node.mesh].primitives) {
      const std::vector<double> position = library_values(model, p.attributes.at("POSITION"));
      const std::size_t count = position.size() / 3;
      // Taken before this primitive's vertices are added, because its own indices count from 0:
      // the cap's start 4 after the arm's.
      const kelprun::u32 base = static_cast<kelprun::u32>(out.positions.size() / 3);
      auto attribute = [&](const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? std::vector<double>() : library_values(model, it->second);
      };
      const std::vector<double> normal = attribute("NORMAL"), uv = attribute("TEXCOORD_0"), joints = attribute("JOINTS_0"),
                                weights = attribute("WEIGHTS_0");
      for (std::size_t i = 0; i < count; ++i) {
        for (int r = 0; r < 3; ++r) {
          out.positions.push_back(w[r] * position[i * 3] + w[4 + r] * position[i * 3 + 1] + w[8 + r] * position[i * 3 + 2] + w[12 + r]);
          // Normals take no translation and are not scaled back to unit length.
          out.normals.push_back(normal.empty() ? 0.0
                                               : w[r] * normal[i * 3] + w[4 + r] * normal[i * 3 + 1] + w[8 + r] * normal[i * 3 + 2]);
        }
        for (int k = 0; k < 2; ++k) out.texcoords.push_back(uv.empty() ? 0.0 : uv[i * 2 + k]);
        for (int j = 0; j < 4; ++j) {
          // A vertex without joints gets bone 255 with weight 0 in all four places.
          const int bone = joints.empty() ? -1 : map[static_cast<std::size_t>(joints[i * 4 + j])];
          out.joints.push_back(bone < 0 ? 255 : bone);
          out.weights.push_back(bone < 0 ? 0.0 : weights[i * 4 + j]);
        }
      }
      if (p.indices >= 0) {
        for (const double v : library_values(model, p.indices)) out.indices.push_back(base + static_cast<kelprun::u32>(v));
      } else {
        // One or two corners left over make no triangle.
        for (std::size_t i = 0; i < count / 3 * 3; ++i) out.indices.push_back(base + static_cast<kelprun::u32>(i));
      }
    }
  }
  for (const int child : node.children) expect_node(model, child, w, bones, out);
}

void expect_near(const std::vector<float>& ours, const std::vector<double>& theirs, const char* what) {
  // ASSERT_EQ leaves this function on a size mismatch, so the loop cannot index past the shorter
  // list.
  ASSERT_EQ(ours.size(), theirs.size()) << what;
  for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-5) << what << " " << i;
}

TEST(GlbLibrary, ReadsFilesTheLibraryWroteAsTheLibraryReadsThem) {
  const std::map<std::string, int> bones = {{"part0_bone1", 1}, {"Bone_2", 2}, {"part1.bone0", 8}};
  for (const bool with_scene : {true, false}) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "fighter.glb").string();
    tinygltf::TinyGLTF library;
    tinygltf::Model written = fighter_model(with_scene);
    // The flags embed images and buffers, turn pretty printing off and choose the binary form, so
    // the one file holds everything.
    ASSERT_TRUE(library.WriteGltfSceneToFile(&written, path, true, true, false, true));
    // The expected values come from the file as read back, not from the model in memory, so both
    // readers start from the same bytes.
    tinygltf::Model model;
    std::string error, warning;
    ASSERT_TRUE(library.LoadBinaryFromFile(&model, &error, &warning, path)) << error;

    Expected expected;
    std::vector<int> roots;
    if (!model.scenes.empty()) {
      roots = model.scenes[model.defaultScene < 0 ? 0 : model.defaultScene].nodes;
    } else {
      // Without a scene, the roots are the nodes no other node names as a child: 0, 2, 3, 4 and 5.
      // The bones have no mesh and add nothing.
      std::vector<bool> child(model.nodes.size());
      for (const tinygltf::Node& node : model.nodes)
        for (const int c : node.children) child[c] = true;
      for (std::size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (const int root : roots) expect_node(model, root, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, bones, expected);

    MeshPackMesh mesh;
    ASSERT_TRUE(load_glb(path, mesh, error)) << error;
    expect_near(mesh.positions, expected.positions, "positions");
    expect_near(mesh.normals, expected.normals, "normals");
    expect_near(mesh.texcoords, expected.texcoords, "texcoords");
    expect_near(mesh.weights, expected.weights, "weights");
    EXPECT_EQ(std::vector<int>(mesh.joints.begin(), mesh.joints.end()), expected.joints);
    EXPECT_EQ(mesh.indices, expected.indices);
    EXPECT_FALSE(mesh.has_normals) << "the floor has none";
    EXPECT_FALSE(mesh.has_texcoords) << "the cap has none";
  }
}

}  // namespace
}  // namespace talvok
