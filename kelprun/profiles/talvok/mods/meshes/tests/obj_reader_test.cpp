/*
 * Checks the reader that turns OBJ text into an indexed mesh, through read_obj_text for strings
 * and load_obj for files. Small hand-written inputs fix the rules for bad faces, shared vertices,
 * fanned polygons and absent coordinates, with refusals checked by their exact wording. A
 * generator then writes random files, and tinyobjloader's reading of the same file, fanned and
 * expanded to one entry per corner, serves as the expected mesh.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <tiny_obj_loader.h>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/mesh_pack/obj_reader.h"

namespace talvok {
namespace {

struct ObjCase {
  const char* name;
  const char* text;
  const char* error;  // empty: read
};

TEST(ObjReader, RefusesBadFacesAndFilesWithoutFaces) {
  // Face numbers are checked against the lines read so far, so a position that follows the face is
  // refused even though the file has it. With three positions, -4 comes to 3 + 1 - 4 = 0, one
  // before the first.
  const ObjCase cases[] = {
      {"a face of two vertices", "v 0 0 0\nv 1 0 0\nf 1 2\n", "has a face with a bad index"},
      {"position 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "has a face with a bad index"},
      {"a position not yet read", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", "has a face with a bad index"},
      {"a comment after the face", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 # note\n", "has a face with a bad index"},
      {"a normal not yet read", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", "has a face with a bad index"},
      {"a negative number before the first", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 2 3\n", "has a face with a bad index"},
      {"a number past the int range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n",
       "has a face with a bad index"},
      {"a hugely negative number", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -99999999999999999999\n",
       "has a face with a bad index"},
      {"positions only", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "has no faces"},
      {"empty", "", "has no faces"},
      {"a triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", ""},
      {"CR line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", ""},
  };
  for (const ObjCase& c : cases) {
    MeshPackMesh mesh;
    std::string error;
    EXPECT_EQ(read_obj_text(c.text, mesh, error), *c.error == 0) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(ObjReader, MakesOneVertexForEachTripleAndFansFaces) {
  MeshPackMesh mesh;
  std::string error;
  // In the second face -4 and -3 count back from five positions: 5 + 1 - 4 = 2 and 5 + 1 - 3 = 3.
  // Those triples are already vertices 1 and 2 and are used again. The extra "/7" on the quad's
  // last corner changes nothing.
  ASSERT_TRUE(read_obj_text("o thing\ng part\nusemtl skin\ns 1\n"
                            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 9 9 9\n"
                            "vt 0.25 0.75\nvn 0 0 1\nvn 0 0 -1\n"
                            "f 1/1/1 2/1/1 3/1/1 4/1/1/7\n"
                            "f 1/1/2 -4/1/1 -3/1/1\n",
                            mesh, error))
      << error;
  // The quad fans into (0 1 2) (0 2 3); position 1 with the other normal is a fifth vertex.
  EXPECT_EQ(mesh.indices, (std::vector<kelprun::u32>{0, 1, 2, 0, 2, 3, 4, 1, 2}));
  // Position 5 is used by no face and gets no vertex.
  ASSERT_EQ(mesh.vertex_count(), 5u);
  EXPECT_EQ(mesh.texcoords[0], 0.25f);
  // The second coordinate is turned over on reading: 1 - 0.75 = 0.25.
  EXPECT_EQ(mesh.texcoords[1], 0.25f);
  EXPECT_EQ(mesh.normals[4 * 3 + 2], -1.0f);
  EXPECT_TRUE(mesh.has_normals);
  EXPECT_TRUE(mesh.has_texcoords);
  EXPECT_TRUE(mesh.joints.empty());
}

TEST(ObjReader, FacesWithoutCoordinatesOrNormalsMarkTheMesh) {
  MeshPackMesh mesh;
  std::string error;
  ASSERT_TRUE(read_obj_text("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", mesh, error));
  EXPECT_FALSE(mesh.has_texcoords);
  EXPECT_TRUE(mesh.has_normals);
  // Two zeros a vertex stand in for the absent coordinates, so the array keeps its full length and
  // has_texcoords tells that they did not come from the file.
  EXPECT_EQ(mesh.texcoords, std::vector<float>(6, 0.0f));
  MeshPackMesh bare;
  // A missing z reads as 0, the line that starts with a word gives 0 0 0, and a fourth number is
  // ignored.
  ASSERT_TRUE(read_obj_text("v 1 2\nv x 0 0\nv 0 1 0 1\nf 1 2 3\n", bare, error));
  EXPECT_FALSE(bare.has_normals);
  EXPECT_EQ(bare.positions, (std::vector<float>{1, 2, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(ObjReader, AFileThatCannotBeOpenedIsRefused) {
  test_support::TempDir dir;
  MeshPackMesh mesh;
  std::string error;
  EXPECT_FALSE(load_obj(dir.path() / "missing.obj", mesh, error));
  EXPECT_EQ(error, "cannot be opened");
  // A directory can open as a stream on some systems yet cannot be read, so it has to end in the
  // same refusal.
  EXPECT_FALSE(load_obj(dir.path(), mesh, error));
  EXPECT_EQ(error, "cannot be opened");
}

// A random OBJ of polygons with every face-token form, negative numbers and interleaved lists.
std::string random_obj(std::mt19937& random) {
  std::ostringstream out;
  int positions = 0, texcoords = 0, normals = 0;
  auto number = [&] { return std::uniform_real_distribution<float>(-10, 10)(random); };
  // count must be above 0, which the callers check first. With count 5 and n 2 the negative form
  // is 2 - 5 - 1 = -4, the same entry counted from the end.
  auto pick = [&](int count) {
    const int n = 1 + static_cast<int>(random() % count);
    return random() % 3 == 0 ? n - count - 1 : n;  // now and then counted from the end
  };
  for (int line = 0; line < 60; ++line) {
    const int kind = random() % 5;
    // The first three lines are always positions, so a face has something to refer to.
    if (kind == 0 || positions < 3) {
      out << "v " << number() << " " << number() << " " << number() << "\n";
      ++positions;
    } else if (kind == 1) {
      out << "vt " << std::uniform_real_distribution<float>(0, 1)(random) << " "
          << std::uniform_real_distribution<float>(0, 1)(random) << "\n";
      ++texcoords;
    } else if (kind == 2) {
      out << "vn " << number() << " " << number() << " " << number() << "\n";
      ++normals;
    } else {
      const int corners = 3 + random() % 4;
      const int form = random() % 4;
      out << "f";
      for (int c = 0; c < corners; ++c) {
        out << " " << pick(positions);
        if (form == 1 && texcoords) out << "/" << pick(texcoords);
        if (form == 2 && normals) out << "//" << pick(normals);
        if (form == 3 && texcoords && normals) out << "/" << pick(texcoords) << "/" << pick(normals);
      }
      out << "\n";
    }
  }
  return out.str();
}

TEST(ObjReader, ReadsWhatTheLibraryReadsOfTheSameFile) {
  std::mt19937 random(104);
  test_support::TempDir dir;
  for (int round = 0; round < 100; ++round) {
    const std::string text = random_obj(random);
    dir.write_file("random.obj", text);
    MeshPackMesh mesh;
    std::string error;
    const bool read = load_obj(dir.path() / "random.obj", mesh, error);

    tinyobj::ObjReaderConfig config;
    // Polygons are kept whole so that the test can fan them itself; the library's own split could
    // choose other triangles.
    config.triangulate = false;
    tinyobj::ObjReader library;
    ASSERT_TRUE(library.ParseFromFile((dir.path() / "random.obj").string(), config)) << library.Error();
    const tinyobj::attrib_t& attrib = library.GetAttrib();
    std::vector<float> positions, texcoords, normals;
    std::vector<kelprun::u32> corners;
    for (const tinyobj::shape_t& shape : library.GetShapes()) {
      std::size_t offset = 0;
      for (const unsigned char count : shape.mesh.num_face_vertices) {
        // A polygon of five corners gives 0 1 2, 0 2 3 and 0 3 4.
        for (std::size_t i = 1; i + 1 < count; ++i)
          for (const std::size_t k : {offset, offset + i, offset + i + 1}) {
            const tinyobj::index_t index = shape.mesh.indices[k];
            positions.insert(positions.end(), &attrib.vertices[index.vertex_index * 3], &attrib.vertices[index.vertex_index * 3] + 3);
            // The library marks an absent index with -1. Zeros take its place, as in the reader,
            // and the second coordinate is turned over to match.
            texcoords.push_back(index.texcoord_index < 0 ? 0.0f : attrib.texcoords[index.texcoord_index * 2]);
            texcoords.push_back(index.texcoord_index < 0 ? 0.0f : 1.0f - attrib.texcoords[index.texcoord_index * 2 + 1]);
            for (int a = 0; a < 3; ++a) normals.push_back(index.normal_index < 0 ? 0.0f : attrib.normals[index.normal_index * 3 + a]);
          }
        offset += count;
      }
    }
    // A random file without a single face leaves this empty, and the reader must refuse it.
    if (positions.empty()) {
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(read) << error << "\n" << text;
    // Both expanded to one vertex per triangle corner, in face order.
    ASSERT_EQ(mesh.indices.size() * 3, positions.size());
    // The reader shares vertices between corners, so its indices are followed to compare corner by
    // corner.
    for (std::size_t c = 0; c < mesh.indices.size(); ++c) {
      const kelprun::u32 v = mesh.indices[c];
      for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(mesh.positions[v * 3 + a], positions[c * 3 + a]);
        EXPECT_EQ(mesh.normals[v * 3 + a], normals[c * 3 + a]);
      }
      for (int a = 0; a < 2; ++a) EXPECT_EQ(mesh.texcoords[v * 2 + a], texcoords[c * 2 + a]);
    }
  }
}

}  // namespace
}  // namespace talvok
