/*
 * Builds small GLB files in memory, passes them to read_glb_bytes and compares the outcome with
 * tables: the exact error text for refused files, the vertex positions and flags for accepted
 * ones. The document function writes the JSON text, and glb_file wraps it together with a BIN
 * payload. Two further tests fix how a deep node tree is cut and how joint_bone_number turns joint
 * names into bone numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glb_bytes.h"
#include "talvok/mesh_pack/glb_reader.h"

namespace talvok {
namespace {

using test::float_bytes;
using test::glb_file;

// One triangle's positions, and a document that draws it through node 0 of scene 0; the
// cases below replace one piece of it.
const std::string kTriangle = float_bytes({0, 0, 0, 1, 0, 0, 0, 1, 0});

// The pieces are pasted in as raw text, so a case can pass nan, inf or several primitives
// separated by commas. The primitive text lands inside brackets written here, while nodes and
// accessors bring their own. A non-empty extra must end with a comma, because "nodes" follows it
// directly.
std::string document(const std::string& nodes, const std::string& primitive, const std::string& accessors,
                     const std::string& extra = R"("scene":0,"scenes":[{"nodes":[0]}],)") {
  return "{" + extra + R"("nodes":)" + nodes + R"(,"meshes":[{"primitives":[)" + primitive + R"(]}],"accessors":)" +
         accessors + R"(,"bufferViews":[{"buffer":0,"byteLength":36}]})";
}

const std::string kNodes = R"([{"mesh":0}])";
const std::string kPrimitive = R"({"attributes":{"POSITION":0}})";
// Three vertices of three 4-byte floats fill the 36 bytes of the buffer view exactly. The text
// must end with the closing bracket, as one case drops that last character to append a second
// accessor.
const std::string kAccessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}])";

struct RefusedCase {
  const char* name;
  std::string file;
  const char* error;
};

// Each of the first nodes names the next one twice as its child, and the last node holds the mesh.
// The paths double at each level while the text stays small: 2 levels give 3 nodes and 4 paths, 20
// levels give 21 nodes and 1,048,576 paths.
std::string deep_shared_tree(int levels) {
  std::string nodes = "[";
  for (int i = 0; i < levels; ++i) {
    nodes += "{\"children\":[" + std::to_string(i + 1) + "," + std::to_string(i + 1) + "]},";
  }
  return nodes + R"({"mesh":0}])";
}

TEST(GlbReader, RefusesFilesWithTheirErrorTexts) {
  const std::string good = document(kNodes, kPrimitive, kAccessors);
  std::string cut = glb_file(good, kTriangle);
  // The added header announces 0x40 = 64 bytes, but only the 5 of "short" follow. The chunks
  // before it are whole, so the reader has to check this one too to refuse the file.
  cut += std::string("\x40\0\0\0BIN\0", 8) + "short";
  // 19 bytes is one short of a 12-byte header plus an 8-byte chunk header. Index 3 is refused
  // because three vertices allow only 0 to 2. In the stride case, two steps of about 2^63 come to
  // 0 in 64 bits, so a wrapped end would seem to lie within the data. 16777217 is 2^24 + 1, past
  // the range where a float holds every integer; its error is expected ahead of those for the
  // short data and the VEC3 indices.
  const RefusedCase cases[] = {
      {"19 bytes", std::string("glTF\x02\0\0\0", 8) + std::string(11, '\0'), "is not a binary glTF 2.0 file"},
      {"text glTF magic", "{\"asset\":{\"version\":\"2.0\"}}   ", "is not a binary glTF 2.0 file"},
      {"version 1", glb_file(good, kTriangle, 1), "is not a binary glTF 2.0 file"},
      {"a chunk past its end after a whole JSON chunk", cut, "has a chunk past its end"},
      {"JSON that is no object", glb_file("[1]", kTriangle), "has JSON that could not be read"},
      {"JSON cut short", glb_file("{\"nodes\":[", kTriangle), "has JSON that could not be read"},
      {"no JSON chunk", glb_file("", "").substr(0, 12) + std::string("\x04\0\0\0BIN\0abcd", 12), "has no JSON chunk"},
      {"no meshes", glb_file(R"({"meshes":[]})", kTriangle), "has no meshes"},
      {"a mesh no node of the scene names",
       glb_file(document(R"([{"mesh":0},{}])", kPrimitive, kAccessors, R"("scenes":[{"nodes":[1]}],)"), kTriangle),
       "has no triangles in its scene"},
      {"a mesh index of nan", glb_file(document(R"([{"mesh":nan}])", kPrimitive, kAccessors), kTriangle),
       "has no triangles in its scene"},
      {"an index past the vertices",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0},"indices":1})",
                         kAccessors.substr(0, kAccessors.size() - 1) +
                             R"(,{"bufferView":0,"componentType":5126,"count":3,"type":"SCALAR","byteOffset":36}])"),
                kTriangle + float_bytes({0, 3, 1})),
       "has an index past its vertices"},
      {"an accessor it does not have", glb_file(document(kNodes, R"({"attributes":{"POSITION":4}})", kAccessors), kTriangle),
       "names an accessor it does not have"},
      {"a sparse accessor", glb_file(document(kNodes, kPrimitive, R"([{"count":3,"type":"VEC3","sparse":{}}])"), kTriangle),
       "has an accessor with no buffer view (sparse ones are not read)"},
      {"buffer 1",
       glb_file(document(kNodes, kPrimitive, kAccessors).replace(document(kNodes, kPrimitive, kAccessors).find("\"buffer\":0"), 10,
                                                                 "\"buffer\":1"),
                kTriangle),
       "has a buffer view outside its BIN chunk"},
      {"a buffer view of infinity",
       glb_file(document(kNodes, kPrimitive, R"([{"bufferView":inf,"count":3,"type":"VEC3"}])"), kTriangle),
       "has a buffer view outside its BIN chunk"},
      {"indices of type VEC3",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0},"indices":0})", kAccessors), kTriangle),
       "has an accessor of type VEC3 where another was expected"},
      {"an accessor past its data", glb_file(document(kNodes, kPrimitive, R"([{"bufferView":0,"count":4,"type":"VEC3"}])"), kTriangle),
       "has an accessor past the end of its data"},
      {"a count of nan", glb_file(document(kNodes, kPrimitive, R"([{"bufferView":0,"count":nan,"type":"VEC3"}])"), kTriangle),
       "has an accessor past the end of its data"},
      {"a count past 64 bits",
       glb_file(document(kNodes, kPrimitive, R"([{"bufferView":0,"count":1e300,"type":"VEC3"}])"), kTriangle),
       "has an accessor past the end of its data"},
      {"a negative offset",
       glb_file(document(kNodes, kPrimitive, R"([{"bufferView":0,"count":1,"byteOffset":-4,"type":"VEC3"}])"), kTriangle),
       "has an accessor past the end of its data"},
      {"a stride that wraps",
       glb_file(document(kNodes, kPrimitive, kAccessors).replace(document(kNodes, kPrimitive, kAccessors).find("\"byteLength\""), 12,
                                                                 "\"byteStride\":9223372036854775807,\"x\""),
                kTriangle),
       "has an accessor past the end of its data"},
      {"an unknown component type",
       glb_file(document(kNodes, kPrimitive, R"([{"bufferView":0,"componentType":5127,"count":3,"type":"VEC3"}])"), kTriangle),
       "has an accessor of an unknown component type"},
      {"a normal list shorter than the positions",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0,"NORMAL":1}})",
                         R"([{"bufferView":0,"count":3,"type":"VEC3"},{"bufferView":0,"count":2,"type":"VEC3"}])"),
                kTriangle),
       "has an attribute shorter than its positions"},
      {"more vertices than float indices name",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0},"indices":0})",
                         R"([{"bufferView":0,"count":16777217,"type":"VEC3"}])"),
                kTriangle),
       "has more vertices than its indices can name"},
      {"a shared tree of 2^20 paths", glb_file(document(deep_shared_tree(20), kPrimitive, kAccessors), kTriangle),
       "has a node tree too large to read"},
  };
  for (const RefusedCase& c : cases) {
    MeshPackMesh mesh;
    std::string error;
    EXPECT_FALSE(read_glb_bytes(c.file, mesh, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

struct ReadCase {
  const char* name;
  std::string file;
  std::vector<float> positions;
  bool has_normals;
};

TEST(GlbReader, ReadsTheTreeAndPrimitivesAsDefined) {
  const std::string two = float_bytes({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0});
  const std::string json_first = glb_file(document(kNodes, kPrimitive, kAccessors), kTriangle);
  // The BIN chunk first, then the JSON chunk.
  std::string bin_first = json_first.substr(0, 12);
  // 0x24 is 36, the byte length of kTriangle. The whole chunk is also used below to measure how
  // much to cut from the end of json_first.
  const std::string bin_chunk = std::string("\x24\0\0\0BIN\0", 8) + kTriangle;
  // Skips the 12-byte file header and leaves out the BIN chunk at the end, so that just the JSON
  // chunk is moved behind the new BIN chunk.
  bin_first += bin_chunk + json_first.substr(12, json_first.size() - 12 - bin_chunk.size());
  // Without scenes, the nodes that are nobody's child act as roots, so node 2 is not drawn a third
  // time by itself. The 16 matrix numbers go column by column: (1,0,0) becomes (2,0,3). In the
  // 12-number case, (1,0,0) doubled and turned a quarter about z becomes (0,2,0). One primitive
  // without normals clears has_normals for the whole mesh, and in the last case even one without
  // vertices does.
  const ReadCase cases[] = {
      {"BIN chunk before the JSON chunk", bin_first, {0, 0, 0, 1, 0, 0, 0, 1, 0}, false},
      {"no scenes: a node named by two parents drawn twice",
       glb_file(document(R"([{"children":[2],"translation":[1,0,0]},{"children":[2]},{"mesh":0}])", kPrimitive, kAccessors, ""),
                kTriangle),
       {1, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
       false},
      {"lines passed over, a string mode read as triangles",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0},"mode":1},{"attributes":{"POSITION":0},"mode":"x"})", kAccessors),
                kTriangle),
       {0, 0, 0, 1, 0, 0, 0, 1, 0},
       false},
      {"a matrix of 16 wins over translation",
       glb_file(document(R"([{"mesh":0,"translation":[5,5,5],"matrix":[2,0,0,0,0,2,0,0,0,0,2,0,0,0,3,1]}])", kPrimitive, kAccessors),
                kTriangle),
       {0, 0, 3, 2, 0, 3, 0, 2, 3},
       false},
      {"a matrix of 12 ignored, rotation and scale used",
       glb_file(document(R"([{"mesh":0,"matrix":[1,0,0,0,0,1,0,0,0,0,1,0],"rotation":[0,0,0.70710678,0.70710678],"scale":[2,2,2]}])",
                         kPrimitive, kAccessors),
                kTriangle),
       {0, 0, 0, 0, 2, 0, -2, 0, 0},
       false},
      {"one primitive with normals, one without",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":0,"NORMAL":0}},{"attributes":{"POSITION":0}})", kAccessors), kTriangle),
       {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
       false},
      {"a POSITION of count 0 adds nothing",
       glb_file(document(kNodes, R"({"attributes":{"POSITION":1}},{"attributes":{"POSITION":0,"NORMAL":0}})",
                         R"([{"bufferView":0,"count":3,"type":"VEC3"},{"bufferView":0,"count":0,"type":"VEC3"}])"),
                kTriangle),
       {0, 0, 0, 1, 0, 0, 0, 1, 0},
       false},
  };
  for (const ReadCase& c : cases) {
    MeshPackMesh mesh;
    std::string error;
    ASSERT_TRUE(read_glb_bytes(c.file, mesh, error)) << c.name << ": " << error;
    // The sizes must agree before the loop indexes mesh.positions by the expected length.
    ASSERT_EQ(mesh.positions.size(), c.positions.size()) << c.name;
    for (std::size_t i = 0; i < c.positions.size(); ++i) EXPECT_NEAR(mesh.positions[i], c.positions[i], 1e-5) << c.name << " " << i;
    EXPECT_EQ(mesh.has_normals, c.has_normals) << c.name;
    EXPECT_FALSE(mesh.has_texcoords) << c.name;
  }
}

TEST(GlbReader, CutsTheTreeBelow64Levels) {
  std::string nodes = "[";
  // Nodes 0 to 65 form one chain and node 66 holds the mesh, 66 steps below the root. The cut is
  // quiet: the error expected is that of a scene without triangles, not that of a tree too large.
  for (int i = 0; i < 66; ++i) nodes += "{\"children\":[" + std::to_string(i + 1) + "]},";
  const std::string deep = nodes + R"({"mesh":0}])";
  MeshPackMesh mesh;
  std::string error;
  EXPECT_FALSE(read_glb_bytes(glb_file(document(deep, kPrimitive, kAccessors), kTriangle), mesh, error));
  EXPECT_EQ(error, "has no triangles in its scene");
}

// The number is part * 8 + bone, with part 0 if the name has none: part2_bone5 gives 2 * 8 + 5 =
// 21. Parts end at 31 and bones at 7, so 255 is the highest result, and names that do not fit give
// -1. Letter case is ignored.
TEST(GlbReader, NamesJointsAfterTheGameBones) {
  const struct {
    const char* name;
    kelprun::i32 bone;
  } cases[] = {{"bone3", 3},        {"Bone_3", 3},       {"bone.3", 3},      {"part2_bone5", 21}, {"Part2Bone5", 21},
               {"part31_bone6", 254}, {"part31_bone7", 255}, {"part32_bone0", -1}, {"bone8", -1},      {"bone33", -1},
               {"joint1", -1},      {"part_bone1", -1},  {"bone", -1},       {"part0.bone_0", 0}, {"bone__1", -1}};
  for (const auto& c : cases) EXPECT_EQ(joint_bone_number(c.name), c.bone) << c.name;
}

}  // namespace
}  // namespace talvok
