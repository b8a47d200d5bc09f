/*
 * Checks what mesh_path answers for a drawn strip and which vertices and triangles it gives for a
 * replaced one. Meshes are put straight into the pack under the key of a StripDraw, and then
 * strips are drawn frame by frame. A group needs an earlier frame in which its strips were
 * captured before the anchor's mesh can stand for them, so the order of draws and the frame
 * numbers are the real input here. The last tests cover reloading and the question whether the
 * pack has anything to do.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "mesh_draw_fixture.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/strip_key.h"
#include "talvok/mods/mod_text.h"

namespace talvok::test {
namespace {

using kelprun::u32;
using kelprun::u64;

// Must hash exactly what the draw path hashes, or no added mesh would be found: primitive and
// vertex type in one word, then the vertex bytes, with no index data. Bones and texture are not
// part of it, so tests can change them without changing the key.
u64 key_of(StripDraw& d) {
  MeshStrip s = d.strip(0);
  return strip_hash(s.primitive << 24 | s.vertex_type, s.vertex_bytes, s.vertex_range() * s.format.size, nullptr, 0);
}

// A triangle at x offset `x`, every vertex weighted 1.0 to bone `bone`.
StripDraw triangle_at(float x, int bone = 0) {
  std::vector<GameVertex> v(3);
  for (int i = 0; i < 3; ++i) {
    v[i].weights[bone] = 1.0f;
    // The corners are (x, 0), (x + 0.1, 0) and (x + 0.2, 0.1), all at depth 0.5.
    v[i].position = {x + 0.1f * static_cast<float>(i), 0.1f * static_cast<float>(i == 2), 0.5f};
  }
  return StripDraw(v);
}

// The three offsets make the vertex bytes differ, which gives each strip a key of its own.
struct GroupDraw {
  StripDraw anchor = triangle_at(0.0f);
  StripDraw second = triangle_at(0.3f);
  StripDraw third = triangle_at(0.6f);
};

class MeshGroupTest : public MeshDrawTest {
 protected:
  MeshPackMesh& add_group(GroupDraw& g) {
    MeshPackMesh mesh = mesh_of({0, 0, 0.5f, 0.3f, 0, 0.5f, 0.6f, 0.1f, 0.5f}, {0, 1, 2});
    // The order of the list gives the parts: the anchor is part 0, second is part 1 and third is
    // part 2.
    return add_mesh(key_of(g.anchor), std::move(mesh), {key_of(g.second), key_of(g.third)});
  }
  // All draws write into the same out_, so it has to be looked at before the next draw.
  MeshAnswer draw(StripDraw& d, u64 frame) { return mesh_path(d.strip(frame), out_); }
  MeshReplacement out_;
};

TEST_F(MeshGroupTest, AnchorDrawnLastCapturesFirstThenStandsForTheGroup) {
  GroupDraw g;
  add_group(g);
  testing::internal::CaptureStdout();
  // A suppressed strip drawn before its anchor was ever seen is the game's.
  EXPECT_EQ(draw(g.second, 1), MeshAnswer::game_strip);
  EXPECT_EQ(draw(g.third, 1), MeshAnswer::game_strip);
  // The anchor is still the game's in frame 1, like the two strips before it, so the object is
  // drawn whole while the group is being captured.
  EXPECT_EQ(draw(g.anchor, 1), MeshAnswer::game_strip);
  for (u64 frame = 2; frame <= 4; ++frame) {
    EXPECT_EQ(draw(g.second, frame), MeshAnswer::suppressed);
    EXPECT_EQ(draw(g.third, frame), MeshAnswer::suppressed);
    ASSERT_EQ(draw(g.anchor, frame), MeshAnswer::mesh);
    EXPECT_EQ(out_.triangles.size(), 3u);
    EXPECT_EQ(out_.vertices.size(), 3u);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("drawn after the anchor"), std::string::npos);
}

TEST_F(MeshGroupTest, AnchorDrawnFirstHidesTheLaterStripsAndWarnsOnce) {
  GroupDraw g;
  const MeshPackMesh& mesh = add_group(g);
  testing::internal::CaptureStdout();
  EXPECT_EQ(draw(g.anchor, 1), MeshAnswer::game_strip);
  // The anchor has already been seen in this frame, so the strips behind it are hidden at once,
  // unlike in the test above.
  EXPECT_EQ(draw(g.second, 1), MeshAnswer::suppressed);
  EXPECT_EQ(draw(g.third, 1), MeshAnswer::suppressed);
  for (u64 frame = 2; frame <= 4; ++frame) {
    EXPECT_EQ(draw(g.anchor, frame), MeshAnswer::mesh);
    EXPECT_EQ(draw(g.second, frame), MeshAnswer::suppressed);
    EXPECT_EQ(draw(g.third, frame), MeshAnswer::suppressed);
  }
  const std::string log = testing::internal::GetCapturedStdout();
  // The warning names the first strip that came after the anchor, which is second. Neither third
  // nor the later frames may add another line.
  const std::string line = "strip " + [&] {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(key_of(g.second)));
    return std::string(hex);
  }() + " is drawn after the anchor";
  const std::size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("drawn after the anchor", first + line.size()), std::string::npos) << log;
  EXPECT_TRUE(mesh.order_warned);
}

TEST_F(MeshGroupTest, OtherDrawStateIsReportedOnce) {
  GroupDraw g;
  add_group(g);
  testing::internal::CaptureStdout();
  for (u64 frame = 1; frame <= 3; ++frame) {
    // Only the difference between the two state values matters. It is there in all three frames
    // but reported once.
    mesh_path(g.second.strip(frame, 99), out_);
    mesh_path(g.anchor.strip(frame, 7), out_);
  }
  const std::string log = testing::internal::GetCapturedStdout();
  const std::size_t first = log.find("is drawn with other culling, lighting, material or blending than the anchor");
  EXPECT_NE(first, std::string::npos);
  // "other culling" starts 14 characters into the match, so a search from 20 on cannot find the
  // same line again.
  EXPECT_EQ(log.find("other culling", first + 20), std::string::npos) << log;
}

TEST_F(MeshGroupTest, GroupLimitedToTexturesLeavesOtherTexturesToTheGame) {
  GroupDraw g;
  MeshPackMesh& mesh = add_group(g);
  // The list is set in two places: on the loaded mesh and in the pack's table by anchor key.
  // Loading from meshes.ini is skipped here, so the test fills in both.
  mesh.textures = {0x55};
  mesh_pack().group_textures[key_of(g.anchor)] = {0x55};
  for (StripDraw* d : {&g.second, &g.third, &g.anchor}) d->texture_key = 0x66;
  for (u64 frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(draw(g.second, frame), MeshAnswer::game_strip);
    EXPECT_EQ(draw(g.anchor, frame), MeshAnswer::game_strip);
  }
  for (StripDraw* d : {&g.second, &g.third, &g.anchor}) d->texture_key = 0x55;
  testing::internal::CaptureStdout();
  // The frames with texture 0x66 captured nothing for the group, so it starts from the beginning
  // in frame 4. The third strip is not drawn in this test at all, and the mesh still stands in
  // frame 5.
  EXPECT_EQ(draw(g.anchor, 4), MeshAnswer::game_strip);
  EXPECT_EQ(draw(g.second, 4), MeshAnswer::suppressed);
  EXPECT_EQ(draw(g.anchor, 5), MeshAnswer::mesh);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("drawn after the anchor"), std::string::npos);
}

TEST_F(MeshGroupTest, OwnJointsSkinWithTheStripsBonesAndStaleStripsLeaveTheirTriangles) {
  GroupDraw g;
  // Vertex 0 has no joint at all; vertices 1 and 2 follow part 0's bone 0, vertex 3 part 1's bone 1.
  MeshPackMesh mesh = mesh_of({0.2f, 0.2f, 0.5f, 0, 0, 0.5f, 0.1f, 0, 0.5f, 0.3f, 0.1f, 0.5f}, {0, 1, 2, 1, 2, 3});
  // A joint holds part * 8 + bone: 9 is part 1, bone 1, and 255 is no joint.
  mesh.joints = {255, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 9, 255, 255, 255};
  mesh.weights = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  add_mesh(key_of(g.anchor), std::move(mesh), {key_of(g.second)});
  // Each bone moves along another axis, so a mix-up of parts would show: vertex 3 goes from (0.3,
  // 0.1) to (0.3, 0.35) by the bone of part 1 alone.
  g.anchor.set_bone(0, {0.25f, 0, 0});
  g.second.set_bone(1, {0, 0.25f, 0});
  draw(g.second, 1);
  draw(g.anchor, 1);
  // Second was last captured here, in frame 2, which is what makes it two frames old when the
  // anchor is drawn in frame 4.
  draw(g.second, 2);
  ASSERT_EQ(draw(g.anchor, 2), MeshAnswer::mesh);
  ASSERT_EQ(out_.vertices.size(), 4u);
  // Joint 255 everywhere: the sums stay zero, the vertex sits at the origin and stays live.
  EXPECT_EQ(out_.vertices[0].x, 0.0f);
  EXPECT_EQ(out_.vertices[0].y, 0.0f);
  EXPECT_FLOAT_EQ(out_.vertices[1].x, 0.25f);
  EXPECT_FLOAT_EQ(out_.vertices[3].x, 0.3f);
  EXPECT_FLOAT_EQ(out_.vertices[3].y, 0.35f);
  EXPECT_EQ(out_.triangles.size(), 6u);
  // Part 1 last captured two frames ago: vertex 3 is not live and its triangle is left out.
  ASSERT_EQ(draw(g.anchor, 4), MeshAnswer::mesh);
  ASSERT_EQ(out_.triangles.size(), 3u);
  EXPECT_EQ(std::vector<u32>(out_.triangles.begin(), out_.triangles.end()), (std::vector<u32>{0, 1, 2}));
}

TEST_F(MeshGroupTest, MeshWhoseRowsAreAllStaleDrawsNothing) {
  GroupDraw g;
  MeshPackMesh mesh = mesh_of({0, 0, 0.5f, 0.1f, 0, 0.5f, 0, 0.1f, 0.5f}, {0, 1, 2});
  // Joint 8 is part 1, bone 0, for each vertex, so the whole mesh hangs on the second strip.
  mesh.joints = {8, 255, 255, 255, 8, 255, 255, 255, 8, 255, 255, 255};
  mesh.weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  add_mesh(key_of(g.anchor), std::move(mesh), {key_of(g.second)});
  draw(g.second, 1);
  draw(g.anchor, 1);
  // Second was captured four frames ago, so no triangle is left. The answer is a different one
  // from that for a strip meant to be drawn as nothing.
  EXPECT_EQ(draw(g.anchor, 5), MeshAnswer::empty_mesh);
}

TEST_F(MeshDrawTest, PlainReplacementTakesTheNearestGameVertexWeights) {
  StripDraw d = triangle_at(0.0f);
  d.set_bone(0, {10, 0, 0});
  // A strip without a group needs no capture and is replaced at its first draw.
  add_mesh(key_of(d), mesh_of({0.01f, 0, 0.5f, 0.19f, 0.1f, 0.5f, 0.1f, 0.02f, 0.5f}, {0, 2, 1}));
  MeshReplacement out;
  ASSERT_EQ(mesh_path(d.strip(1), out), MeshAnswer::mesh);
  ASSERT_EQ(out.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(out.vertices[0].x, 10.01f);
  EXPECT_FLOAT_EQ(out.vertices[1].x, 10.19f);
  EXPECT_EQ(std::vector<u32>(out.triangles.begin(), out.triangles.end()), (std::vector<u32>{0, 2, 1}));
  // The game's vertices are at x 0, 0.1 and 0.2, so 0.01, 0.19 and 0.1 go to vertices 0, 2 and 1.
  // They are matched before the bones are applied: the move by 10 shows only in the output.
  EXPECT_EQ(mesh_pack().loaded.at(key_of(d))->nearest_vertex, (std::vector<u32>{0, 2, 1}));
}

TEST_F(MeshDrawTest, StripDrawnAsNothingIsLeftOutAndReplacingOffFindsNothing) {
  StripDraw d = triangle_at(0.0f);
  // A mesh without triangles is what a "-" line in meshes.ini leads to.
  add_mesh(key_of(d), MeshPackMesh{});
  MeshReplacement out;
  EXPECT_EQ(mesh_path(d.strip(1), out), MeshAnswer::left_out);
  mesh_pack().replace = false;
  EXPECT_EQ(mesh_path(d.strip(2), out), MeshAnswer::game_strip);
}

TEST_F(MeshDrawTest, EqualDistancesGoToTheFirstGameVertex) {
  std::vector<GameVertex> v(3);
  v[0].position = {-1, 0, 0.5f};
  v[1].position = {1, 0, 0.5f};
  v[2].position = {0, 5, 0.5f};
  StripDraw d(v);
  // All mesh vertices are at x 0, one unit from both game vertices 0 and 1. The lower index has to
  // win, so that the choice does not depend on how the search is carried out.
  add_mesh(key_of(d), mesh_of({0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f}, {0, 1, 2}));
  MeshReplacement out;
  mesh_path(d.strip(1), out);
  EXPECT_EQ(mesh_pack().loaded.at(key_of(d))->nearest_vertex, (std::vector<u32>{0, 0, 0}));
}

// The same big mesh through the rows on one thread and on eight.
TEST_F(MeshDrawTest, ThreadedRowsGiveTheSameVerticesAsOneThread) {
  StripDraw d = triangle_at(0.0f);
  d.set_bone(0, {0.5f, 0.25f, 0});
  std::vector<float> positions;
  std::vector<u32> indices;
  // 3000 vertices make 2998 triangles, each from three vertices in a row.
  for (u32 i = 0; i < 3000; ++i) {
    positions.insert(positions.end(), {0.0001f * static_cast<float>(i), 0.07f * static_cast<float>(i % 13), 0.5f});
    if (i >= 2) indices.insert(indices.end(), {i - 2, i - 1, i});
  }
  const auto run = [&](bool threads) {
    // A fresh pack for each run, so that the second cannot reuse the nearest vertices found by the
    // first. The thread switch is set after SetUp so that this cannot undo it.
    reset_mesh_pack();
    SetUp();
    set_mesh_threads(threads);
    add_mesh(key_of(d), mesh_of(positions, indices));
    MeshReplacement out;
    EXPECT_EQ(mesh_path(d.strip(1), out), MeshAnswer::mesh);
    return out;
  };
  // The pool has to be running before the threaded run and is stopped once both are done.
  render_pool().start(8);
  const MeshReplacement threaded = run(true);
  const MeshReplacement single = run(false);
  set_mesh_threads(true);
  render_pool().stop();
  ASSERT_EQ(threaded.vertices.size(), single.vertices.size());
  // Compared bit by bit, not within a tolerance: the split into threads may not change any result.
  EXPECT_EQ(std::memcmp(threaded.vertices.data(), single.vertices.data(), single.vertices.size() * sizeof(ClipVertex)), 0);
  EXPECT_EQ(threaded.valid, single.valid);
}

}  // namespace
}  // namespace talvok::test

namespace talvok::test {
namespace {

TEST_F(MeshDrawTest, AReloadIsTakenOnceWithItsLogLine) {
  // The answer tells whether a request was already waiting. Two requests still make one reload,
  // and the second reload_meshes finds nothing to do.
  EXPECT_FALSE(request_mesh_reload());
  EXPECT_TRUE(request_mesh_reload());
  std::ofstream(folder_ / "00000000000000AB.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  testing::internal::CaptureStdout();
  reload_meshes();
  reload_meshes();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log, "[meshes] reloaded: 1 replacement(s) in " + narrow_text(folder_) + "\n");
  // Looking up the key reads the file written after the requests, so the folder is searched when
  // the reload is taken.
  EXPECT_NE(find_mesh_replacement(0xAB, nullptr, 0), nullptr);
}

// The pack is active with replacing on and at least one replacement, or with dumping on outside an
// online match. The match stops dumping only: the entry added below makes the pack active again
// while it still runs.
TEST_F(MeshDrawTest, ThePackIsActiveWhileItReplacesOrDumpsOutsideOnlineVersus) {
  MeshPackState& s = mesh_pack();
  EXPECT_FALSE(mesh_pack_active());
  s.dump = true;
  EXPECT_TRUE(mesh_pack_active());
  mesh_pack_inputs().online_versus_active = [] { return true; };
  EXPECT_FALSE(mesh_pack_active());
  s.replacements[1] = folder_ / "x.obj";
  EXPECT_TRUE(mesh_pack_active());
  s.replace = false;
  EXPECT_FALSE(mesh_pack_active());
  mesh_pack_inputs().online_versus_active = nullptr;
}

}  // namespace
}  // namespace talvok::test
