/*
 * Checks how the mesh pack is set up from environment variables, meshes.ini and the files in its
 * folder, and how load_mesh_file turns an entry into a mesh. Each test writes its files into a
 * temporary folder, calls meshes_setup through set_up, and compares both the log text and the
 * resulting pack state. Setting up works once for each pack state, so a test that wants another
 * round resets the pack first. Meshes are loaded on request, and a result, good or bad, is kept
 * until the list is read again.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "glb_bytes.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/mesh_pack/mesh_pack.h"

namespace talvok {
namespace {

// The smallest file that loads: one face over three positions, without normals or texture
// coordinates.
constexpr const char* kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
constexpr kelprun::u64 kA = 0x00000000000000AAull;
constexpr kelprun::u64 kB = 0x00000000000000BBull;
constexpr kelprun::u64 kC = 0x00000000000000CCull;

// A mesh folder of its own for each test, the pack fresh, its log lines caught.
class MeshPackTest : public ::testing::Test {
 protected:
  // Variables set in the shell that runs the tests would change the switches and the log, so they
  // are cleared here; nullptr stands for a variable that is absent.
  void SetUp() override {
    reset_mesh_pack();
    environment_.set("TALVOK_MESH_DIR", dir_.path().c_str())
        .set("TALVOK_MESHES", nullptr)
        .set("TALVOK_DUMP_MESHES", nullptr)
        .set("TALVOK_DUMP_MESHES_MAX", nullptr);
  }
  void TearDown() override { reset_mesh_pack(); }

  // Returns what call writes to stdout. Google Test allows one capture at a time, so these calls
  // cannot be nested. A failed EXPECT inside call still fails the test, and its message lands in
  // the returned text.
  template <typename Call>
  static std::string printed(Call call) {
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
  }
  std::string set_up() { return printed([] { meshes_setup(); }); }
  void write(const std::string& name, const std::string& text) { dir_.write_file(name, text); }
  std::string folder() const { return dir_.path().string(); }

  test_support::TempDir dir_;
  test_support::ScopedEnvironment environment_;
};

struct IniCase {
  const char* name;
  std::string ini;
  std::string log;  // every line after the set-up line's
};

TEST_F(MeshPackTest, ReportsEveryBadLineOfMeshesIni) {
  const IniCase cases[] = {
      {"comments and blanks", "# a\n; b\n\n   \n00000000000000AA = a.obj\n", ""},
      {"texture outside a group", "texture = 00000000000000AA\n",
       "[meshes] meshes.ini line 1: texture outside a [group.<name>] section; left out\n"},
      {"suppress outside a group", "\n[other]\nsuppress = 00000000000000AA\n",
       "[meshes] meshes.ini line 3: suppress outside a [group.<name>] section; left out\n"},
      {"bad tokens",
       "[group.arm]\n00000000000000AA = a.obj\nsuppress = 00000000000000BB, xyz\nTEXTURE = 12,00000000000000CC\n",
       "[meshes] meshes.ini line 3: \"xyz\" is not 16 hex digits; left out\n"
       "[meshes] meshes.ini line 4: texture \"12\" is not 16 hex digits; left out\n"},
      {"no known form", "hello\nABC = a.obj\n",
       "[meshes] meshes.ini line 1 is not \"<16 hex digits> = file.glb|obj\" or \"suppress = <HASH>, ...\"; left out\n"
       "[meshes] meshes.ini line 2 is not \"<16 hex digits> = file.glb|obj\" or \"suppress = <HASH>, ...\"; left out\n"},
      {"empty value ignored", "00000000000000AA =   \n", ""},
      {"value above the folder", "00000000000000AA = ../outside.obj\n",
       "[meshes] meshes.ini line 1 names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n"},
      {"group without anchor", "[group.Arm]\nsuppress = 00000000000000BB\n",
       "[meshes] meshes.ini group Arm has no \"<HASH> = file\" line; left out\n"},
      {"group suppressing nothing", "[ group.Arm ]\n00000000000000AA = a.obj\n[group.leg]\n",
       "[meshes] meshes.ini group Arm suppresses nothing; its anchor is an ordinary replacement\n"
       "[meshes] meshes.ini group leg has no \"<HASH> = file\" line; left out\n"},
      {"an anchor suppressed",
       "[group.one]\n00000000000000AA = a.obj\nsuppress = 00000000000000AA\n",
       "[meshes] group one: 00000000000000AA is an anchor itself; not suppressed\n"},
      {"a strip in two groups, a strip with its own file",
       "00000000000000CC = c.obj\n[group.one]\n00000000000000AA = a.obj\nsuppress = 00000000000000CC\n"
       "[group.two]\n00000000000000BB = b.obj\nsuppress = 00000000000000cc\n",
       "[meshes] 00000000000000CC has a file of its own but group one suppresses it; the group wins\n"
       "[meshes] group two: 00000000000000CC is in another group already; left there\n"},
  };
  for (const IniCase& c : cases) {
    // Without a reset the second set_up would do nothing and print nothing. The ini file is simply
    // written over.
    reset_mesh_pack();
    write("meshes.ini", c.ini);
    const std::string log = set_up();
    const std::size_t first_end = log.find('\n');
    // The size of the log is used just below, so an empty log has to stop the test here.
    ASSERT_NE(first_end, std::string::npos) << c.name;
    // The set-up line comes last: the report lines are written while the list is read.
    const std::size_t last_line = log.rfind("[meshes] ", log.size() - 2);
    EXPECT_EQ(log.substr(0, last_line), c.log) << c.name;
    EXPECT_TRUE(log.substr(last_line).starts_with("[meshes] ")) << c.name;
  }
}

TEST_F(MeshPackTest, ReadsGroupsWithTheirPartsNamesAndTextures) {
  // Keys in a list may be separated by spaces, commas or both. The anchor AA stands in its own
  // suppress list on purpose.
  write("meshes.ini",
        "[group.Arm]\n00000000000000AA = parts/arm.obj\nsuppress = 00000000000000BB 00000000000000AA,00000000000000CC\n"
        "texture = 1111111111111111\n");
  EXPECT_EQ(set_up(), "[meshes] group Arm: 00000000000000AA is an anchor itself; not suppressed\n"
                     "[meshes] 1 replacement(s), 1 group(s) in " + folder() + "\n");
  const MeshPackState& pack = mesh_pack();
  // The list keeps the refused AA, so the positions of the entries behind it do not move. The
  // anchor is part 0, BB part 1, the refused AA part 2 and CC part 3.
  EXPECT_EQ(pack.groups.at(kA), (std::vector<kelprun::u64>{kB, kA, kC}));
  EXPECT_EQ(pack.group_names.at(kA), "Arm");
  EXPECT_EQ(pack.group_textures.at(kA), (std::vector<kelprun::u64>{0x1111111111111111ull}));
  // Parts count the refused entry too.
  EXPECT_EQ(pack.suppressed.at(kB).part, 1);
  EXPECT_EQ(pack.suppressed.at(kC).part, 3);
  EXPECT_EQ(pack.suppressed.at(kC).anchor, kA);
  EXPECT_FALSE(pack.suppressed.contains(kA));
  EXPECT_EQ(pack.replacements.at(kA), dir_.path() / "parts" / "arm.obj");
}

TEST_F(MeshPackTest, FindsReplacementsByTheirOwnNamesGlbBeforeObj) {
  // Lower-case digits and an upper-case extension still name key AA, so this file competes with
  // the .glb below. That one is empty and wins all the same: contents are not looked at before
  // loading.
  write("00000000000000aa.OBJ", kTriangleObj);
  write("00000000000000AA.glb", "");
  write("00000000000000BB.obj", kTriangleObj);
  write("00000000000000CC.png", "");
  // One digit short, so it is no key. The file in sub/ is passed over as well, because only the
  // folder itself is searched for names.
  write("0000000000000DD.obj", kTriangleObj);
  write("sub/00000000000000EE.obj", kTriangleObj);
  // A named pipe has a fitting name but is no regular file. Opening one for reading would block
  // until somebody writes to it.
  ASSERT_EQ(mkfifo((dir_.path() / "00000000000000FF.obj").c_str(), 0600), 0);
  set_up();
  const MeshPackState& pack = mesh_pack();
  EXPECT_EQ(pack.replacements.size(), 2u);
  EXPECT_EQ(pack.replacements.at(kA).filename(), "00000000000000AA.glb");
  EXPECT_EQ(pack.replacements.at(kB).filename(), "00000000000000BB.obj");
}

TEST_F(MeshPackTest, ALineForAKeyWinsOverTheFolderAndEarlierLines) {
  write("00000000000000AA.obj", kTriangleObj);
  // Both lines name the same key, since the case of the digits does not count, and the later one
  // stands. Neither file exists, which does not matter until the mesh is loaded.
  write("meshes.ini", "00000000000000AA = first.obj\n00000000000000aa = second.obj\n");
  set_up();
  EXPECT_EQ(mesh_pack().replacements.at(kA), dir_.path() / "second.obj");
}

TEST_F(MeshPackTest, SwitchesShapeTheSetUpLine) {
  struct Case {
    const char* meshes;
    const char* dump;
    const char* limit;
    std::string line;
    kelprun::u64 dump_limit;
  } cases[] = {
      {nullptr, nullptr, nullptr, "[meshes] 1 replacement(s), 0 group(s) in FOLDER\n", 4000},
      {"0", nullptr, nullptr, "", 4000},
      {"0", "1", "12x", "[meshes] 0 replacement(s), 0 group(s) in FOLDER (replacement off); dumping new meshes to dump/\n", 12},
      {nullptr, "1", "many", "[meshes] 1 replacement(s), 0 group(s) in FOLDER; dumping new meshes to dump/\n", 0},
      {"1", "0", "", "[meshes] 1 replacement(s), 0 group(s) in FOLDER\n", 4000},
  };
  write("00000000000000AA.obj", kTriangleObj);
  for (const Case& c : cases) {
    reset_mesh_pack();
    environment_.set("TALVOK_MESHES", c.meshes).set("TALVOK_DUMP_MESHES", c.dump).set("TALVOK_DUMP_MESHES_MAX", c.limit);
    std::string line = c.line;
    // The temporary folder differs from run to run, so its path is put in here.
    if (const std::size_t at = line.find("FOLDER"); at != std::string::npos) line.replace(at, 6, folder());
    EXPECT_EQ(set_up(), line);
    EXPECT_EQ(mesh_pack().dump_limit, c.dump_limit);
    EXPECT_EQ(set_up(), "") << "set up once";
  }
}

TEST_F(MeshPackTest, LoadsAMeshOnceAndReportsIt) {
  // A quad with corners 1, 2, 4, 3, which is split into two triangles.
  write("parts/arm.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 2 2 0\nf 1 2 4 3\n");
  write("meshes.ini",
        "[group.Arm]\n00000000000000AA = parts/arm.obj\nsuppress = 00000000000000BB, 00000000000000CC\n"
        "texture = 1111111111111111 00000000000000FF\n"
        "00000000000000BB = -\n");
  set_up();
  // Pointers are compared below: the second load must give the very same mesh, without another log
  // line.
  MeshPackMesh* mesh = nullptr;
  EXPECT_EQ(printed([&] { mesh = load_mesh_file(kA); }),
            "[meshes] 00000000000000AA replaced by arm.obj: 4 vertices, 2 triangles, bone weights from the game's "
            "nearest vertices; group Arm, 2 strip(s) suppressed, only with texture 1111111111111111, "
            "00000000000000FF\n");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(printed([&] { EXPECT_EQ(load_mesh_file(kA), mesh); }), "");
  // The anchor comes first, then the two suppressed strips, so CC is at index 2. Frame -1 means
  // that nothing has been captured for it yet.
  ASSERT_EQ(mesh->group_strips.size(), 3u);
  EXPECT_EQ(mesh->group_strips[2].key, kC);
  EXPECT_EQ(mesh->group_strips[2].frame, -1);
  // Normals from the faces, not normalised: both triangles' (0, 0, 4) summed where they meet.
  EXPECT_EQ(mesh->normals, (std::vector<float>{0, 0, 8, 0, 0, 4, 0, 0, 8, 0, 0, 4}));
  // The group suppresses B, so B's own "-" line lost.
  EXPECT_EQ(load_mesh_file(kB), nullptr);
}

TEST_F(MeshPackTest, DrawsAStripAsNothingAndLeavesOutFailures) {
  // A value of "-" draws the strip as nothing. It counts as such behind a folder name too, as CC
  // shows.
  write("meshes.ini", "00000000000000AA = -\n00000000000000BB = broken.obj\n00000000000000CC = sub/-\n");
  write("broken.obj", "v 0 0 0\n");
  set_up();
  MeshPackMesh* nothing = nullptr;
  EXPECT_EQ(printed([&] { nothing = load_mesh_file(kA); }),
            "[meshes] 00000000000000AA drawn as nothing: 0 vertices, 0 triangles, bone weights from the game's nearest "
            "vertices\n");
  ASSERT_NE(nothing, nullptr);
  EXPECT_TRUE(nothing->has_normals && nothing->has_texcoords);
  printed([] { EXPECT_NE(load_mesh_file(kC), nullptr); });
  EXPECT_EQ(printed([] { EXPECT_EQ(load_mesh_file(kB), nullptr); }),
            "[meshes] " + (dir_.path() / "broken.obj").string() + " has no faces; left out\n");
  // The file is good now, but the failure is remembered, so that a broken file is not read and
  // reported again at each draw. Only reading the list again clears it.
  write("broken.obj", kTriangleObj);
  EXPECT_EQ(printed([] { EXPECT_EQ(load_mesh_file(kB), nullptr); }), "") << "not tried again";
  EXPECT_EQ(load_mesh_file(0x1234), nullptr);
  printed([] { read_meshes_ini(); });
  EXPECT_NE(printed([] { EXPECT_NE(load_mesh_file(kB), nullptr); }), "") << "tried again after a reread";
}

TEST_F(MeshPackTest, ReadsGlbFilesByTheirExtension) {
  // All three accessors read the same 48 bytes from the start. The first 12 bytes are three zero
  // floats, so read as bytes every joint is 0, and the skin leads from there to the node bone1.
  // The same twelve floats, read four at a time, are the weights of the three vertices. There are
  // no indices, so the vertices make one triangle in order.
  const std::string json =
      R"({"nodes":[{"mesh":0,"skin":0},{"name":"bone1"}],"skins":[{"joints":[1]}],)"
      R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],)"
      R"("accessors":[{"bufferView":0,"count":3,"type":"VEC3"},{"bufferView":0,"count":3,"type":"VEC4","componentType":5121},)"
      R"({"bufferView":0,"count":3,"type":"VEC4"}],"bufferViews":[{"buffer":0}]})";
  write("00000000000000AA.GLB", test::glb_file(json, test::float_bytes({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1})));
  // Just the four letters of the magic, with no header behind them, to show that these alone do
  // not make a valid file.
  write("00000000000000BB.glb", "glTF");
  set_up();
  MeshPackMesh* mesh = nullptr;
  EXPECT_EQ(printed([&] { mesh = load_mesh_file(kA); }),
            "[meshes] 00000000000000AA replaced by 00000000000000AA.GLB: 3 vertices, 1 triangles, its own bone weights\n");
  ASSERT_NE(mesh, nullptr);
  // Every joint slot names joint 0, bone1; the weights are the BIN's floats from the start.
  EXPECT_EQ(mesh->joints, std::vector<kelprun::u8>(12, 1));
  EXPECT_EQ(mesh->weights, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}));
  EXPECT_EQ(printed([] { EXPECT_EQ(load_mesh_file(kB), nullptr); }),
            "[meshes] " + (dir_.path() / "00000000000000BB.glb").string() + " is not a binary glTF 2.0 file; left out\n");
}

}  // namespace
}  // namespace talvok
