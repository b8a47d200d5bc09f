/*
 * Checks how drawn strips are dumped as OBJ files and how the strips of one frame are written out
 * as proposed groups. A typical test builds a small strip with strip_as_mesh, hands it to
 * dump_mesh with a DumpInfo and reads back the files in the dump folder; one goes through
 * mesh_path instead, so that frame and draw numbers come from the draw path. note_strip_for_groups
 * tells when a strip is due, and dumped strips are collected until a later frame or flush_groups
 * writes their groups. The pack state is global, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <tiny_obj_loader.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mesh_draw_fixture.h"
#include "pack/meshes_ini.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_dump.h"
#include "talvok/mods/mod_text.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// A file that cannot be opened gives an empty string and no exception. Binary mode keeps the line
// ends as written, which the checks for "\n" rely on.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A decoded strip of `n` vertices with the given weights, as the draw handler would dump it.
MeshPackMesh dumped_strip(std::size_t n, const VertexFormat& f, std::vector<std::array<float, 8>> weights = {},
                          u32 primitive = 3) {
  std::vector<DecodedVertex> range(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Steps of 0.25 and 0.125 are exact in binary, so the values survive the trip through OBJ text
    // and can be compared for equality.
    range[i].x = 0.25f * static_cast<float>(i);
    range[i].y = 0.5f;
    range[i].nz = 1;
    range[i].u = 0.125f * static_cast<float>(i);
    // The weight list may be shorter than the strip; the vertices past its end keep the default
    // weights.
    if (i < weights.size()) range[i].weights = weights[i];
  }
  // Each index names its own position, so the triangles of the result show the effect of the
  // primitive type alone.
  std::vector<u32> indices(n);
  for (u32 i = 0; i < n; ++i) indices[i] = i;
  MeshPackMesh m;
  strip_as_mesh(range, f, primitive, indices, 0, m);
  return m;
}

DumpInfo info_at(u64 frame, u32 ordinal = 0, int weights = 0) {
  DumpInfo info;
  info.frame = frame;
  info.ordinal = ordinal;
  info.weight_count = weights;
  info.format = 0x1234;
  // Three rows of three followed by the translation, here the identity. An unskinned strip with
  // this world joins no group.
  info.world = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  return info;
}

class MeshDumpTest : public MeshDrawTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that nothing it does to the pack can undo the switch set
    // here.
    MeshDrawTest::SetUp();
    mesh_pack().dump = true;
  }
  fs::path dump_file(u64 key) { return folder_ / "dump" / (format_key16(key) + ".obj"); }
  // The two formats differ only in the 3u << 5 term, which is what gives a strip its normals.
  const VertexFormat with_normals = vertex_format(3u << 5 | 3u << 7);
  const VertexFormat without_normals = vertex_format(3u << 7);
};

// A strip becomes due when it returns in a frame other than the one it was first seen in: key 1 is
// seen twice in frame 10 and is due in frame 11. Key 2 stays in frame 10 and never becomes due.
TEST_F(MeshDumpTest, AStripIsDumpedAtItsFirstDrawInASecondFrame) {
  EXPECT_FALSE(note_strip_for_groups(1, 10));
  EXPECT_FALSE(note_strip_for_groups(1, 10));
  EXPECT_TRUE(note_strip_for_groups(1, 11));
  // Drawn twice in one frame only: never.
  EXPECT_FALSE(note_strip_for_groups(2, 10));
  EXPECT_FALSE(note_strip_for_groups(2, 10));
  // note_strip_for_groups only answers; the caller does the dump. Once that is done, key 1 is not
  // asked for again in frame 12.
  dump_mesh(1, dumped_strip(3, with_normals), info_at(11));
  EXPECT_FALSE(note_strip_for_groups(1, 12));
  EXPECT_EQ(mesh_dump_count(), 1u);
  // Nothing while an online match runs.
  mesh_pack_inputs().online_versus_active = [] { return true; };
  EXPECT_FALSE(note_strip_for_groups(3, 10));
  // Without the running match this second frame would make key 3 due, as frame 11 did for key 1.
  EXPECT_FALSE(note_strip_for_groups(3, 11));
  mesh_pack_inputs().online_versus_active = nullptr;
}

TEST_F(MeshDumpTest, TheLimitStopsDumpsAndCollecting) {
  // Puts the count right at the default limit of 4000, so the next dump would be one too many.
  // Both halves must respect it: the question whether a strip is due, and dump_mesh when it is
  // called regardless.
  mesh_pack().meshes_dumped = 4000;
  note_strip_for_groups(5, 1);
  EXPECT_FALSE(note_strip_for_groups(5, 2));
  dump_mesh(5, dumped_strip(3, with_normals), info_at(2));
  EXPECT_FALSE(fs::exists(dump_file(5)));
  EXPECT_TRUE(mesh_pack().frame_strips.empty());
}

TEST_F(MeshDumpTest, AnExistingFileIsKeptWithoutALogLineOrCollection) {
  fs::create_directories(folder_ / "dump");
  std::ofstream(dump_file(6)) << "mine";
  // The existing file decides, not the pack's memory: key 6 has not been dumped in this run, yet
  // its file, log line, count and collection are all left alone.
  dump_mesh(6, dumped_strip(3, with_normals), info_at(2));
  EXPECT_EQ(read(dump_file(6)), "mine");
  EXPECT_FALSE(fs::exists(folder_ / "dump" / "mesh_dump.log"));
  EXPECT_TRUE(mesh_pack().frame_strips.empty());
  EXPECT_EQ(mesh_dump_count(), 0u);
}

TEST_F(MeshDumpTest, AWriteThatFailsIsNotCountedAndLeavesNoFileForALaterRun) {
  // "dump" is a file: nothing can be made inside it.
  std::ofstream(folder_ / "dump") << "in the way";
  dump_mesh(7, dumped_strip(3, with_normals), info_at(2));
  EXPECT_EQ(mesh_dump_count(), 0u);
  EXPECT_TRUE(mesh_pack().frame_strips.empty());
  fs::remove(folder_ / "dump");
  // A later run dumps the strip.
  reset_mesh_pack();
  // Setting up again turns dumping back on in the fresh pack. Key 7 can be dumped now because the
  // failed try left no file that would pass for a finished dump.
  SetUp();
  dump_mesh(7, dumped_strip(3, with_normals), info_at(2));
  EXPECT_EQ(mesh_dump_count(), 1u);
  EXPECT_TRUE(fs::is_regular_file(dump_file(7)));
}

TEST_F(MeshDumpTest, FacesHaveThreeNumbersACornerWithNormalsAndTwoWithout) {
  dump_mesh(8, dumped_strip(3, with_normals), info_at(2));
  dump_mesh(9, dumped_strip(3, without_normals), info_at(2));
  const std::string lit = read(dump_file(8)), plain = read(dump_file(9));
  // OBJ counts from 1, so strip vertices 0, 1, 2 become 1, 2, 3. A corner repeats its number for
  // position, texture coordinate and normal, since all three come from the same strip vertex.
  EXPECT_NE(lit.find("\nf 1/1/1 2/2/2 3/3/3\n"), std::string::npos) << lit;
  EXPECT_NE(lit.find("\nvn 0 0 1\n"), std::string::npos);
  EXPECT_NE(plain.find("\nf 1/1 2/2 3/3\n"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("\nvn "), std::string::npos);
  // Without texture coordinates the vt lines stand all the same: v flipped to 1.
  EXPECT_NE(plain.find("\nvt 0 1\nvt 0.125 1\n"), std::string::npos) << plain;
  EXPECT_EQ(plain.substr(0, plain.find('\n')),
            "# Talvok: Quorrin 7 mesh 0000000000000009: the game's vertices before skinning, in its own model space.");
  const std::string log = read(folder_ / "dump" / "mesh_dump.log");
  EXPECT_NE(log.find("0000000000000008 vertices 3 triangles 1 bones 0 texture 0000000000000000 format 001234 address "
                     "00000000 frame 2 draw 0 state 00000000\n"),
            std::string::npos)
      << log;
}

TEST_F(MeshDumpTest, TrianglesFollowThePrimitiveType) {
  struct Case {
    u32 primitive;
    std::vector<u32> indices;
  };
  // Six vertices make two separate triangles as type 3 but four as type 4 or 5. Type 4 swaps the
  // first two corners of every second triangle, (2, 1, 3) and (4, 3, 5), to keep all faces turned
  // the same way; type 5 starts each triangle at vertex 0.
  for (const Case& c : {Case{3, {0, 1, 2, 3, 4, 5}}, Case{4, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
                        Case{5, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}}}) {
    EXPECT_EQ(dumped_strip(6, with_normals, {}, c.primitive).indices, c.indices) << c.primitive;
  }
}

TEST_F(MeshDumpTest, BoneSlotsGoByFallingWeight) {
  const VertexFormat two = vertex_format(3u << 9 | 1u << 14 | 3u << 7);
  // The second vertex weighs 0.25 on bone 0 and 0.75 on bone 1, so its slots read 1, 0 with 0.75,
  // 0.25. Equal weights keep bone order, as the third vertex shows, and a zero weight takes no
  // slot: 255 marks a free one.
  const MeshPackMesh m = dumped_strip(3, two, {{0.5f, 0}, {0.25f, 0.75f}, {0.5f, 0.5f}});
  EXPECT_EQ(m.joints, (std::vector<u8>{0, 255, 255, 255, 1, 0, 255, 255, 0, 1, 255, 255}));
  EXPECT_EQ(m.weights, (std::vector<float>{0.5f, 0, 0, 0, 0.75f, 0.25f, 0, 0, 0.5f, 0.5f, 0, 0}));
}

TEST_F(MeshDumpTest, TinyObjLoaderReadsADumpAsTheStrip) {
  // Five vertices of type 4 give three triangles, so the swapped middle one goes through the file
  // as well.
  const MeshPackMesh strip = dumped_strip(5, with_normals, {}, 4);
  dump_mesh(10, strip, info_at(2));
  tinyobj::ObjReaderConfig config;
  // The faces must come back corner for corner as written, so the reader is kept from splitting
  // them itself.
  config.triangulate = false;
  tinyobj::ObjReader reader;
  ASSERT_TRUE(reader.ParseFromFile(dump_file(10).string(), config)) << reader.Error();
  const tinyobj::attrib_t& a = reader.GetAttrib();
  EXPECT_EQ(a.vertices, strip.positions);
  EXPECT_EQ(a.normals, strip.normals);
  ASSERT_EQ(a.texcoords.size(), strip.texcoords.size());
  for (std::size_t i = 0; i < a.texcoords.size(); i += 2) {
    EXPECT_EQ(a.texcoords[i], strip.texcoords[i]);
    // The dump writes 1 - v, so the same flip brings back the strip's value.
    EXPECT_EQ(1 - a.texcoords[i + 1], strip.texcoords[i + 1]);
  }
  ASSERT_EQ(reader.GetShapes().size(), 1u);
  std::vector<u32> corners;
  for (const tinyobj::index_t& i : reader.GetShapes()[0].mesh.indices) corners.push_back(static_cast<u32>(i.vertex_index));
  EXPECT_EQ(corners, strip.indices);
}

TEST_F(MeshDumpTest, StripsOfADrawnFrameGetTheirOrdinals) {
  // The strips differ only in their vertex positions, which is enough to give them different keys.
  StripDraw a = StripDraw({GameVertex{}, GameVertex{{}, {0, 0, 1}, {1, 0, 0}}, GameVertex{{}, {0, 0, 1}, {0, 1, 0}}});
  StripDraw b = StripDraw({GameVertex{}, GameVertex{{}, {0, 0, 1}, {2, 0, 0}}, GameVertex{{}, {0, 0, 1}, {0, 2, 0}}});
  MeshReplacement out;
  // Frame 1 only makes the strips known; frame 2 dumps them. Their draws are numbered 0 and 1
  // there, so the count starts over with each frame.
  for (u64 frame = 1; frame <= 2; ++frame) {
    mesh_path(a.strip(frame), out);
    mesh_path(b.strip(frame), out);
  }
  const std::string log = read(folder_ / "dump" / "mesh_dump.log");
  EXPECT_EQ(count_of(log, " frame 2 draw 0 "), 1u) << log;
  EXPECT_EQ(count_of(log, " frame 2 draw 1 "), 1u) << log;
}

TEST(MeshDigitGroups, CommasEveryThreeDigits) {
  // 123456 has a length divisible by three and must not begin with a comma.
  const std::vector<std::pair<u64, std::string>> cases = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {123456, "123,456"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(digit_groups(n), text);
}

// Group dumps: strips of one frame joined by their bones or world matrix.
class GroupDumpTest : public MeshDumpTest {
 protected:
  // A strip dumped in frame 3 with the given bone slots (each a translation by t; 0: the identity).
  void strip(u64 key, u32 ordinal, std::vector<float> bones, bool normals = true, std::array<float, 12> world = {}) {
    DumpInfo info = info_at(3, ordinal, static_cast<int>(bones.size()));
    for (std::size_t b = 0; b < bones.size(); ++b) {
      // The translation stands in elements 9 to 11, so equal numbers in two strips' lists give
      // equal matrices, which is what joins them.
      const std::array<float, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, bones[b], 0, 0};
      std::copy(m.begin(), m.end(), info.bones.begin() + static_cast<std::ptrdiff_t>(b * 12));
    }
    // An all-zero world means that the caller gave none, and info_at's identity stays. A world is
    // taken only for a strip without bones.
    if (bones.empty() && world[0] != 0) info.world = world;
    dump_mesh(key, dumped_strip(3, normals ? with_normals : without_normals), info);
  }
  std::string groups() { return read(folder_ / "dump" / "mesh_groups.ini"); }
  std::string group_obj(u64 anchor) { return read(folder_ / "dump" / ("group_" + format_key16(anchor) + ".obj")); }
  std::string skin(u64 anchor) { return read(folder_ / "dump" / ("group_" + format_key16(anchor) + "_skin.txt")); }
};

TEST_F(GroupDumpTest, StripsSharingABoneFormOneGroupAnchoredOnTheLastDrawn) {
  // A1 and A2 share the matrix with translation 6 and form a group; A3 shares none and is left
  // out. A1 has the highest draw number, 2, so it becomes the anchor and the other is suppressed.
  strip(0xA1, 2, {5, 6});
  strip(0xA2, 0, {6, 7});
  strip(0xA3, 1, {8});
  flush_groups();
  const std::string g = groups();
  EXPECT_EQ(count_of(g, ";[group."), 1u) << g;
  EXPECT_NE(g.find(";[group.f3_1]\n;00000000000000A1 = group_00000000000000A1.glb\n;suppress = 00000000000000A2\n"),
            std::string::npos)
      << g;
  EXPECT_NE(g.find("# frame 3: 2 strips, 6 vertices, 2 triangles, texture 0000000000000000, state 00000000, vertex "
                   "buffers 00000000-00000000, 3 distinct bone matrices\n"),
            std::string::npos)
      << g;
  // The shared matrix is listed once and its id used by both strips.
  const std::string s = skin(0xA1);
  EXPECT_EQ(count_of(s, "\nbone "), 3u) << s;
  EXPECT_NE(s.find("part 0 00000000000000A1 3\nslots 0 1\n"), std::string::npos) << s;
  EXPECT_NE(s.find("part 1 00000000000000A2 3\nslots 1 2\n"), std::string::npos) << s;
  // The second object's faces go on after the first object's vertices.
  const std::string o = group_obj(0xA1);
  EXPECT_NE(o.find("o part1_00000000000000A2\n"), std::string::npos);
  // Part 0 has three vertices, so the corners of part 1 start at 4: OBJ numbers run through the
  // whole file, not through each object.
  EXPECT_NE(o.find("\nf 4/4/4 5/5/5 6/6/6\n"), std::string::npos) << o;
}

TEST_F(GroupDumpTest, IdentityBonesJoinNothingAndUnskinnedStripsJoinByWorld) {
  // Translation 0 makes an identity matrix. B1 and B2 have it in common, but it says nothing about
  // belonging together.
  strip(0xB1, 0, {0});
  strip(0xB2, 1, {0});
  const std::array<float, 12> moved = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 0};
  strip(0xB3, 2, {}, true, moved);
  strip(0xB4, 3, {}, true, moved);
  // B5 keeps the identity world and stays out, while B3 and B4 share a moved one. B4 is drawn
  // later and becomes the anchor.
  strip(0xB5, 4, {});
  flush_groups();
  const std::string g = groups();
  EXPECT_EQ(count_of(g, ";[group."), 1u) << g;
  EXPECT_NE(g.find(";00000000000000B4 = group_00000000000000B4.glb\n;suppress = 00000000000000B3\n"), std::string::npos)
      << g;
}

TEST_F(GroupDumpTest, EightSuppressedStripsTakeTwoLinesAndOneStripWithoutNormalsTwoPartFaces) {
  // All nine strips share one bone, and C8 is drawn last, so eight are left to suppress: six on
  // the first line, two on the second. Only C4 lacks normals.
  for (u32 k = 0; k < 9; ++k) strip(0xC0 + k, k, {1}, k != 4);
  flush_groups();
  const std::string g = groups();
  EXPECT_NE(g.find(";suppress = 00000000000000C0, 00000000000000C1, 00000000000000C2, 00000000000000C3, "
                   "00000000000000C4, 00000000000000C5\n;suppress = 00000000000000C6, 00000000000000C7\n"),
            std::string::npos)
      << g;
  const std::string o = group_obj(0xC8);
  // One part without normals takes them from the whole group file, so that every face in it has
  // the same form.
  EXPECT_EQ(o.find("\nvn "), std::string::npos);
  EXPECT_NE(o.find("\nf 1/1 2/2 3/3\n"), std::string::npos) << o;
}

TEST_F(GroupDumpTest, TheHeaderComesOnceARunAndFramesAreWrittenWhenALaterOneArrives) {
  strip(0xD1, 0, {1});
  strip(0xD2, 1, {1});
  EXPECT_FALSE(fs::exists(folder_ / "dump" / "mesh_groups.ini"));
  // A strip of a later frame writes frame 3's groups.
  note_strip_for_groups(0xD9, 4);
  for (u32 k = 0; k < 2; ++k) {
    DumpInfo info = info_at(5, k, 1);
    // Only one element is set, but both strips get the same matrix and it is not the identity, so
    // they join.
    info.bones[9] = 2;
    dump_mesh(0xE1 + k, dumped_strip(3, with_normals), info);
  }
  // No later frame arrives after frame 5, so its groups have to be written by hand.
  flush_groups();
  const std::string g = groups();
  EXPECT_EQ(count_of(g, "# Talvok: Quorrin 7 mesh groups"), 1u) << g;
  EXPECT_NE(g.find(";[group.f3_1]"), std::string::npos);
  // Group numbers run on through the run: frame 5's first group is number 2.
  EXPECT_NE(g.find(";[group.f5_2]"), std::string::npos);
  // Its section, uncommented, is read as a group.
  std::string section;
  // take_line shortens text with each line, which ends the loop. Only the lines behind ";" are
  // proposals; the "#" lines stay out.
  for (std::string_view text = g; !text.empty();) {
    const std::string line(take_line(text));
    if (line.starts_with(";")) section += line.substr(1) + "\n";
  }
  MeshPackState& s = mesh_pack();
  testing::internal::CaptureStdout();
  read_meshes_ini_text(s, section);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(s.groups.size(), 2u);
  // D2 and E2 were drawn last in their frames, so they come back as the anchors of D1 and E1.
  EXPECT_EQ(s.groups.at(0xD2), (std::vector<u64>{0xD1}));
  EXPECT_EQ(s.suppressed.at(0xE1).anchor, 0xE2u);
}

}  // namespace
}  // namespace talvok::test
