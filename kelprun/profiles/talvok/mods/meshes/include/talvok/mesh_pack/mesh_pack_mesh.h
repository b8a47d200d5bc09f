#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/vertex_decode.h"

namespace talvok {

// One strip of a mesh group as the draw path last captured it: the game's decoded vertices
// that its index list uses (taken once, at its first sighting), its bone weights per vertex, and
// from its last sighting its 8 bone matrices, frame and draw state.
struct GroupStrip {
  kelprun::u64 key = 0;
  std::vector<DecodedVertex> vertices;  // in index order from the lowest to the highest
  kelprun::i32 weights_per_vertex = 0;
  std::array<float, 8 * 12> bones{};
  kelprun::i64 frame = -1;  // -1: never captured
  kelprun::u32 state_signature = 0;
};

// A user's mesh in place of one strip of the game's triangles. Bone numbers are part x 8 +
// bone slot (0 to 7), 255 for none; a mesh without joints takes its weights from the game's
// nearest vertices at draw time.
struct MeshPackMesh {
  std::vector<float> positions;  // 3 a vertex, in the game's model space
  std::vector<float> normals;    // 3 a vertex; sums of face normals when the file had none
  std::vector<float> texcoords;  // 2 a vertex
  std::vector<kelprun::u8> joints;  // 4 a vertex, or empty
  std::vector<float> weights;       // 4 a vertex, paired with joints
  std::vector<kelprun::u32> indices;  // 3 a triangle
  bool has_normals = false;
  bool has_texcoords = false;
  // Built at draw time.
  std::vector<kelprun::u32> nearest_vertex;
  std::vector<GroupStrip> group_strips;  // a group's anchor first, then its suppressed strips
  std::vector<kelprun::u32> nearest_strip;
  kelprun::u64 nearest_built_for = 0;
  bool drawn = false;
  bool order_warned = false;
  bool state_warned = false;
  std::vector<kelprun::u64> textures;  // when not empty: used only while one of them is bound

  std::size_t vertex_count() const { return positions.size() / 3; }
  std::size_t triangle_count() const { return indices.size() / 3; }
};

// Every vertex's normal set to the sum of the (unnormalised) face normals of its triangles.
void mesh_normals_from_faces(MeshPackMesh& mesh);

}  // namespace talvok
