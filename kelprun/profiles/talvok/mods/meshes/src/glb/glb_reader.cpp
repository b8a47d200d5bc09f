/*
 * Loads a binary glTF file into one flat mesh. The bytes are split into chunks, then a GlbWalk
 * goes down the node tree from the roots, multiplying matrices on the way, and appends the
 * triangles of each mesh it meets with positions and normals already transformed. Skin joints
 * become game bone numbers by the names of their nodes. Joints and weights gather in the walk and
 * reach the mesh only at the end, if some primitive was skinned. Any failure stops the walk, with
 * the reason in the error text.
 */
#include "talvok/mesh_pack/glb_reader.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "glb/glb_document.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using Matrix = std::array<float, 16>;

// The largest glTF file read.
constexpr std::size_t kGlbFileLimit = std::size_t{512} << 20;
// Nodes deeper than this are left out without an error, which also bounds the recursion of
// visit().
constexpr i32 kDepthLimit = 64;
// Nodes visited in one load at most: shared children make the visits grow exponentially with
// the depth, cycles or not.
constexpr u64 kVisitLimit = 65536;
// Indices pass through floats, which name every vertex exactly only up to here.
constexpr u64 kExactIndices = u64{1} << 24;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column-major p * l: the result applies l first and then p, so the parent's matrix must be passed
// first.
Matrix multiply(const Matrix& p, const Matrix& l) {
  Matrix w{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += p[4 * k + r] * l[4 * c + k];
      w[4 * c + r] = sum;
    }
  return w;
}

// One load's walk of the node tree into the mesh.
class GlbWalk {
 public:
  // Keeps references and pointers into the document, the mesh and the error text, so all three
  // must outlive the walk.
  GlbWalk(const GlbDocument& document, MeshPackMesh& mesh, std::string& error)
      : document_(document), mesh_(mesh), error_(error), nodes_(json_member(document.root, "nodes")),
        meshes_(json_member(document.root, "meshes")), skins_(json_member(document.root, "skins")) {}

  // Meant for one call per object: the flags, the visit count and the gathered joints are not
  // reset. On false the mesh may already hold part of the file.
  bool read() {
    if (meshes_ == nullptr || meshes_->kind != JsonValue::array || meshes_->items.empty()) return fail("has no meshes");
    for (const JsonValue* root : root_nodes())
      if (!visit(root, kIdentity, 0)) return false;
    if (mesh_.indices.empty()) return fail("has no triangles in its scene");
    mesh_.has_normals = normals_seen_;
    mesh_.has_texcoords = texcoords_seen_;
    // An unskinned file leaves the mesh's joints and weights as they came in.
    if (skinned_) {
      mesh_.joints = std::move(joints_);
      mesh_.weights = std::move(weights_);
    }
    return true;
  }

 private:
  bool fail(const char* text) {
    error_ = text;
    return false;
  }

  std::size_t node_count() const { return nodes_ != nullptr && nodes_->kind == JsonValue::array ? nodes_->items.size() : 0; }

  // The default scene's nodes, else every node that is nobody's child, in index order.
  std::vector<const JsonValue*> root_nodes() {
    std::vector<const JsonValue*> roots;
    if (const JsonValue* scenes = json_member(document_.root, "scenes")) {
      const JsonValue* chosen = json_member(document_.root, "scene");
      const JsonValue zero;
      const JsonValue* scene = json_indexed(scenes, chosen != nullptr && chosen->kind == JsonValue::number_kind ? chosen : &zero);
      if (const JsonValue* listed = scene != nullptr ? json_member(*scene, "nodes") : nullptr) {
        // A scene's node list is final even when empty; the search for parentless nodes runs only
        // when no list is found.
        for (const JsonValue& item : listed->items) roots.push_back(&item);
        return roots;
      }
    }
    if (nodes_ == nullptr) return roots;
    // If node 0 has child 1 and node 2 stands alone, the roots are 0 and 2. Nodes that form a
    // closed cycle are all somebody's child, so none of them becomes a root.
    std::vector<bool> child(node_count(), false);
    for (const JsonValue& node : nodes_->items)
      if (const JsonValue* children = json_member(node, "children"))
        for (const JsonValue& c : children->items)
          if (const auto index = json_index(&c, child.size())) child[*index] = true;
    // visit() takes a JSON number, so the indices found here are wrapped as such. They live in a
    // member because the returned pointers must outlast this call.
    root_numbers_.clear();
    for (std::size_t i = 0; i < child.size(); ++i)
      if (!child[i]) {
        JsonValue& number = root_numbers_.emplace_back();
        number.kind = JsonValue::number_kind;
        number.number = static_cast<double>(i);
      }
    // Pointers are taken only after the vector has stopped growing, since growth can move its
    // elements.
    for (const JsonValue& number : root_numbers_) roots.push_back(&number);
    return roots;
  }

  // The game bones of the node's skin's joints, in joint order (-1 for none).
  std::vector<i32> joint_map(const JsonValue& node, bool& skinnable) const {
    std::vector<i32> map;
    skinnable = false;
    const JsonValue* skin_number = json_member(node, "skin");
    if (skin_number == nullptr || skins_ == nullptr) return map;
    const JsonValue* skin = json_indexed(skins_, skin_number);
    const JsonValue* joints = skin != nullptr ? json_member(*skin, "joints") : nullptr;
    if (joints == nullptr) return map;
    for (const JsonValue& joint : joints->items) {
      const JsonValue* joint_node = json_indexed(nodes_, &joint);
      const JsonValue* name = joint_node != nullptr ? json_member(*joint_node, "name") : nullptr;
      // A joint without a usable name still gets an entry, because JOINTS_0 values index this map
      // by position.
      map.push_back(name != nullptr ? joint_bone_number(name->text) : -1);
      if (map.back() >= 0) skinnable = true;
    }
    return map;
  }

  bool attribute(const JsonValue& attributes, std::string_view name, i32 components, u64 positions,
                 std::vector<float>& out) {
    const JsonValue* index = json_member(attributes, name);
    u64 count = 0;
    if (!gltf_accessor(document_, index, components, out, count, error_)) return false;
    // add_primitive reads every attribute up to the position count, so a shorter one would be read
    // past its end. Surplus elements are ignored.
    if (count < positions) return fail("has an attribute shorter than its positions");
    return true;
  }

  // True also means skipped: a primitive that is not a triangle list, or has no positions, adds
  // nothing and does not stop the load.
  bool add_primitive(const JsonValue& primitive, const Matrix& w, const std::vector<i32>& map, bool skinnable) {
    const JsonValue* mode = json_member(primitive, "mode");
    // A missing mode counts as 4, separate triangles.
    if (mode != nullptr && mode->kind == JsonValue::number_kind && mode->number != 4.0) return true;
    const JsonValue* attributes = json_member(primitive, "attributes");
    if (attributes == nullptr || json_member(*attributes, "POSITION") == nullptr) return true;
    std::vector<float> positions, normals, texcoords, joints, weights, indices;
    u64 count = 0, indices_count = 0;
    const JsonValue* index_accessor = json_member(primitive, "indices");
    // Tested on the declared count, before any data is converted. Primitives without indices are
    // exempt, as their corner numbers never pass through floats.
    if (index_accessor != nullptr && gltf_accessor_count(document_, json_member(*attributes, "POSITION")) > kExactIndices) {
      return fail("has more vertices than its indices can name");
    }
    if (!gltf_accessor(document_, json_member(*attributes, "POSITION"), 3, positions, count, error_)) return false;
    const bool has_normals = json_member(*attributes, "NORMAL") != nullptr;
    const bool has_texcoords = json_member(*attributes, "TEXCOORD_0") != nullptr;
    const bool has_joints = skinnable && json_member(*attributes, "JOINTS_0") != nullptr &&
                            json_member(*attributes, "WEIGHTS_0") != nullptr;
    if (has_normals && !attribute(*attributes, "NORMAL", 3, count, normals)) return false;
    // One primitive without normals turns them off for the whole mesh. Zeros are still appended
    // for it, so that the arrays stay in step with the positions; texture coordinates work the
    // same way.
    if (!has_normals) normals_seen_ = false;
    if (has_texcoords && !attribute(*attributes, "TEXCOORD_0", 2, count, texcoords)) return false;
    if (!has_texcoords) texcoords_seen_ = false;
    if (has_joints && (!attribute(*attributes, "JOINTS_0", 4, count, joints) ||
                       !attribute(*attributes, "WEIGHTS_0", 4, count, weights))) {
      return false;
    }
    if (index_accessor != nullptr) {
      if (!gltf_accessor(document_, index_accessor, 1, indices, indices_count, error_)) return false;
    }
    // Taken before the loop appends anything: it is the number the primitive's own vertex 0 gets
    // in the joined mesh.
    const u64 base = mesh_.vertex_count();
    if (base + count > std::numeric_limits<u32>::max()) return fail("has more vertices than its indices can name");
    for (u64 i = 0; i < count; ++i) {
      const float* p = &positions[i * 3];
      for (int r = 0; r < 3; ++r) mesh_.positions.push_back(w[r] * p[0] + w[4 + r] * p[1] + w[8 + r] * p[2] + w[12 + r]);
      for (int r = 0; r < 3; ++r) {
        // Normals are directions, so the translation in w[12] to w[14] is left out.
        mesh_.normals.push_back(
            has_normals ? w[r] * normals[i * 3] + w[4 + r] * normals[i * 3 + 1] + w[8 + r] * normals[i * 3 + 2] : 0.0f);
      }
      mesh_.texcoords.push_back(has_texcoords ? texcoords[i * 2] : 0.0f);
      mesh_.texcoords.push_back(has_texcoords ? texcoords[i * 2 + 1] : 0.0f);
      for (int j = 0; j < 4; ++j) {
        i32 bone = -1;
        float weight = 0.0f;
        if (has_joints) {
          const float joint = std::trunc(joints[i * 4 + j]);
          // NaN fails both comparisons, and a joint outside the map keeps bone -1.
          if (joint >= 0.0f && joint < static_cast<float>(map.size())) bone = map[static_cast<std::size_t>(joint)];
          weight = weights[i * 4 + j];
        }
        // Four entries are added for every vertex, skinned or not, so joints stay aligned when
        // only some primitives have a skin. A joint with no game bone loses its weight, and the
        // others are not scaled up to make good for it.
        joints_.push_back(bone < 0 ? 255 : static_cast<kelprun::u8>(bone));
        weights_.push_back(bone < 0 ? 0.0f : weight);
      }
    }
    if (has_joints) skinned_ = true;
    const u64 corners = index_accessor != nullptr ? indices.size() : count;
    // One or two corners left over at the end are dropped.
    for (u64 t = 0; t + 3 <= corners; t += 3) {
      u32 triangle[3];
      for (int k = 0; k < 3; ++k) {
        const double index = index_accessor != nullptr ? std::trunc(indices[t + k]) : static_cast<double>(t + k);
        // Checked against this primitive's own count before base is added, so an index cannot
        // reach another primitive's vertices. With base 100, index 2 becomes 102.
        if (!(index >= 0.0 && index < static_cast<double>(count))) return fail("has an index past its vertices");
        triangle[k] = static_cast<u32>(base + static_cast<u64>(index));
      }
      mesh_.indices.insert(mesh_.indices.end(), triangle, triangle + 3);
    }
    return true;
  }

  // A number that names no node is passed over without an error. Nothing marks a node as visited:
  // one listed by two parents is added twice, once under each matrix, and a cycle repeats until a
  // limit ends it.
  bool visit(const JsonValue* number, const Matrix& parent, i32 depth) {
    const JsonValue* node = json_indexed(nodes_, number);
    if (node == nullptr || depth > kDepthLimit) return true;
    if (++visits_ > kVisitLimit) return fail("has a node tree too large to read");
    // The children below receive this product, so each matrix holds the whole path from the root.
    const Matrix w = multiply(parent, gltf_node_matrix(*node));
    if (const JsonValue* mesh_number = json_member(*node, "mesh")) {
      bool skinnable = false;
      const std::vector<i32> map = joint_map(*node, skinnable);
      const JsonValue* mesh = json_indexed(meshes_, mesh_number);
      if (const JsonValue* primitives = mesh != nullptr ? json_member(*mesh, "primitives") : nullptr)
        for (const JsonValue& primitive : primitives->items)
          if (!add_primitive(primitive, w, map, skinnable)) return false;
    }
    if (const JsonValue* children = json_member(*node, "children"))
      for (const JsonValue& child : children->items)
        if (!visit(&child, w, depth + 1)) return false;
    return true;
  }

  const GlbDocument& document_;
  MeshPackMesh& mesh_;
  std::string& error_;
  const JsonValue* nodes_;
  const JsonValue* meshes_;
  const JsonValue* skins_;
  std::vector<JsonValue> root_numbers_;  // the numbers of root nodes found without a scene
  std::vector<kelprun::u8> joints_;
  std::vector<float> weights_;
  // Both flags start true and are cleared by the first primitive that lacks the attribute.
  bool normals_seen_ = true;
  bool texcoords_seen_ = true;
  bool skinned_ = false;
  u64 visits_ = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads a game bone number from a joint's name, ignoring case; -1 when the name does not fit. Each
// part has eight bones and a missing part means part 0: "Bone_3" gives 3, "part2.bone5" gives 2 *
// 8 + 5 = 21, and "part2" alone gives -1.
i32 joint_bone_number(std::string_view name) {
  const std::string lower = ascii_lower(name);
  std::string_view rest = lower;
  i32 part = 0;
  if (rest.starts_with("part")) {
    rest.remove_prefix(4);
    if (rest.empty() || !is_digit(rest.front())) return -1;
    while (!rest.empty() && is_digit(rest.front())) {
      part = part * 10 + (rest.front() - '0');
      // Tested after every digit, so a long run of digits stops here before part can overflow.
      if (part >= 32) return -1;
      rest.remove_prefix(1);
    }
    if (!rest.empty() && (rest.front() == '_' || rest.front() == '.')) rest.remove_prefix(1);
  }
  if (!rest.starts_with("bone")) return -1;
  rest.remove_prefix(4);
  if (!rest.empty() && (rest.front() == '_' || rest.front() == '.')) rest.remove_prefix(1);
  // Exactly one digit may remain, so "bone12" and "bone3.001" are refused.
  if (rest.size() != 1 || rest.front() < '0' || rest.front() > '7') return -1;
  return part * 8 + (rest.front() - '0');
}

// The walk appends to the mesh and judges success by its indices, so the mesh should come in
// empty.
bool read_glb_bytes(std::string_view bytes, MeshPackMesh& mesh, std::string& error) {
  const std::optional<GlbDocument> document = read_glb_chunks(bytes, error);
  if (!document) return false;
  return GlbWalk(*document, mesh, error).read();
}

bool load_glb(const std::filesystem::path& path, MeshPackMesh& mesh, std::string& error) {
  const std::optional<std::string> bytes = read_mod_file(path, kGlbFileLimit);
  if (!bytes) {
    error = "cannot be opened";
    return false;
  }
  // The document only views these bytes, so they must stay alive until the walk has returned.
  return read_glb_bytes(*bytes, mesh, error);
}

}  // namespace talvok
