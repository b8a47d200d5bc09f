// The mesh step of the draw handler: which strips reach the mesh pack, and the chunked
// assembly of a replacement's triangles (order, culling, winding, near-plane clipping).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/mesh_step.h"
#include "ge_fixture.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/render_pool.h"

namespace talvok {
namespace {

// With w = 1 by default, a vertex is in front of the near plane while z is at least -1.
ClipVertex at(float x, float y, float z = 0, float w = 1) {
  ClipVertex v;
  v.x = x, v.y = y, v.z = z, v.w = w;
  return v;
}

// Scales of one let the tests compare screen x directly with the clip x they put in.
ScreenMapping unit_mapping() {
  ScreenMapping m;
  m.scale_x = m.scale_y = m.scale_z = 1;
  m.render_scale = 1;
  return m;
}

// Vertices with their screen vertices made as the mesh rows make them.
MeshReplacement replacement(std::vector<ClipVertex> vertices, const std::vector<u32>& triangles,
                            const ScreenMapping& m) {
  MeshReplacement r;
  r.vertices = std::move(vertices);
  for (const ClipVertex& v : r.vertices) {
    // A vertex is usable when z + w is not negative and w is clearly above zero. For example, z =
    // -3 with w = 1 gives -2 and is marked invalid.
    const bool valid = v.z + v.w >= 0 && v.w > 0.00001f;
    r.valid.push_back(valid ? 1 : 0);
    // An invalid vertex still gets an empty screen entry, which keeps vertices, valid and screen
    // in step for the triangle indices.
    r.screen.push_back(valid ? screen_vertex(v, false, m) : DrawVertex{});
  }
  r.own_triangles = triangles;
  r.triangles = r.own_triangles;
  return r;
}

// One triangle more than a chunk holds, so 1025 must split into 1024 and 1. The joined list has to
// keep the order of the triangles.
TEST(MeshAssembly, TrianglesOverAThousandAndTwentyFourComeInChunksInOrder) {
  const ScreenMapping m = unit_mapping();
  std::vector<ClipVertex> vertices;
  std::vector<u32> triangles;
  for (u32 t = 0; t < 1025; ++t) {
    const float x = static_cast<float>(t);
    // Each triangle has its own three vertices, and its first x equals its number, so a record's x
    // tells which triangle it came from.
    vertices.insert(vertices.end(), {at(x, 0), at(x + 1, 0), at(x, 1)});
    triangles.insert(triangles.end(), {t * 3, t * 3 + 1, t * 3 + 2});
  }
  const MeshReplacement r = replacement(vertices, triangles, m);
  // The same result is required from one thread and from eight: the order must not depend on which
  // worker finishes first.
  for (const int threads : {1, 8}) {
    render_pool().start(threads);
    DrawList list;
    std::vector<DrawList> chunks;
    // The 5 is an arbitrary state index that every record must carry.
    RecordSink sink{list, 5, m, DrawCulling{}, false};
    assemble_mesh_triangles(sink, r, chunks);
    render_pool().stop();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 1024u);
    EXPECT_EQ(chunks[1].size(), 1u);
    ASSERT_EQ(list.size(), 1025u);
    for (std::size_t t = 0; t < list.size(); ++t) {
      EXPECT_EQ(list[t].vertices[0].x, static_cast<float>(t)) << t;
      EXPECT_EQ(list[t].state_index, 5u);
    }
  }
}

// Each case: one triangle, the culling settings, and the records expected (first vertex's x
// of each record, then its second vertex's x).
struct WindingCase {
  const char* name;
  std::vector<ClipVertex> vertices;
  // The first value turns culling on; the second swaps which winding is culled.
  DrawCulling culling;
  // An empty list means that the triangle must leave no record.
  std::vector<std::pair<float, float>> records;
};

// In the clipped case z + w falls from 1 to -2 along the edge from (1, 0) to (0, 1), so it crosses
// zero a third of the way, at x = 2/3. The remaining four-sided shape becomes two triangles that
// share (0, 0), whose second vertices lie at x = 1 and x = 2/3.
TEST(MeshAssembly, CullsWindsAndClipsAsTheGameStripsAre) {
  // (0,0) (0,1) (1,0) maps to negative winding; (0,0) (1,0) (0,1) to positive.
  const std::vector<WindingCase> cases = {
      {"negative kept, culling off", {at(0, 0), at(0, 1), at(1, 0)}, {false, false}, {{0, 1}}},
      {"negative culled", {at(0, 0), at(0, 1), at(1, 0)}, {true, false}, {}},
      {"positive kept under culling", {at(0, 0), at(1, 0), at(0, 1)}, {true, false}, {{0, 1}}},
      {"swapped winding culls the positive one", {at(0, 0), at(1, 0), at(0, 1)}, {true, true}, {}},
      {"swapped winding keeps the negative one", {at(0, 0), at(0, 1), at(1, 0)}, {true, true}, {{0, 1}}},
      {"one vertex behind the near plane is clipped, not dropped",
       {at(0, 0, 0, 1), at(1, 0, 0, 1), at(0, 1, -3, 1)},
       {false, false},
       {{0, 1}, {0, 2.0f / 3}}},
      {"all behind: nothing", {at(0, 0, -2, 1), at(1, 0, -2, 1), at(0, 1, -2, 1)}, {false, false}, {}},
  };
  const ScreenMapping m = unit_mapping();
  for (const WindingCase& c : cases) {
    const MeshReplacement r = replacement(c.vertices, {0, 1, 2}, m);
    DrawList mesh_list, game_list;
    std::vector<DrawList> chunks;
    RecordSink mesh_sink{mesh_list, 0, m, c.culling, false};
    assemble_mesh_triangles(mesh_sink, r, chunks);
    RecordSink game_sink{game_list, 0, m, c.culling, false};
    // Sends the same three clip vertices through the path used for the game's own strips, with
    // equal settings, as the reference for the mesh records.
    emit_triangle(game_sink, c.vertices[0], c.vertices[1], c.vertices[2]);
    // Both sizes are asserted before the loop, which indexes the two lists by the expected count.
    ASSERT_EQ(mesh_list.size(), c.records.size()) << c.name;
    ASSERT_EQ(game_list.size(), c.records.size()) << c.name;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_FLOAT_EQ(mesh_list[i].vertices[0].x, c.records[i].first) << c.name;
      EXPECT_FLOAT_EQ(mesh_list[i].vertices[1].x, c.records[i].second) << c.name;
      // The same records as the game's own path gives.
      EXPECT_EQ(std::memcmp(&mesh_list[i], &game_list[i], sizeof(DrawRecord)), 0) << c.name;
    }
  }
}

// Stands in for a mesh pack through the draw hooks: it reports itself active, counts reload
// requests, and notes each strip offered while declining to replace it.
class MeshStepTest : public test::GeTest {
 protected:
  void SetUp() override {
    GeTest::SetUp();
    DrawHooks& hooks = draw_hooks();
    hooks.mesh_active = [] { return true; };
    hooks.mesh_reload = [this] { ++reloads_; };
    hooks.mesh_replacement = [this](const MeshStrip& s, MeshReplacement&) {
      offered_.push_back(s);
      // The kept copy has its indices emptied, so the tests judge a strip by its index range, byte
      // count and vertex pointer.
      offered_.back().indices = {};
      // Answers that the game's strip is to be drawn, which leaves the MeshReplacement unfilled.
      return MeshAnswer::game_strip;
    };
  }

  // Three 32-bit indices at kIndices naming vertices of 12 bytes (float positions) at kVertices.
  MeshAnswer offer(std::vector<u32> indices, u32 primitive = 3) {
    // The indices must be in guest memory before the call, because mesh_step is given only their
    // address and count.
    std::memcpy(rt.memory.host_pointer(kIndices, indices.size() * 4), indices.data(), indices.size() * 4);
    const VertexFormat f = vertex_format(3u << 7 | 3u << 11);
    const VertexPipeline pipeline;
    const ScreenMapping mapping;
    return mesh_step(rt, gpu_state(), f, primitive, static_cast<u32>(indices.size()), kVertices, kIndices, pipeline,
                     mapping);
  }

  static constexpr u32 kIndices = 0x08400000;
  static constexpr u32 kVertices = 0x08800000;
  // Adds up over all offers of a test, unlike offered_, which the test clears before each case.
  int reloads_ = 0;
  std::vector<MeshStrip> offered_;
};

// The limit concerns the range from the lowest to the highest index, not the number of indices: 0
// to 65534 spans 65,535 vertices and passes, 0 to 65535 spans one more and does not.
TEST_F(MeshStepTest, OffersOnlyTrianglesOfARangeUnder65536VerticesInMemory) {
  struct Case {
    const char* name;
    std::vector<u32> indices;
    u32 primitive;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"a small strip", {4, 2, 9}, 4, true},
      {"65,535 vertices apart", {0, 1, 65535 - 1}, 3, true},
      {"65,536 vertices", {0, 1, 65535}, 3, false},
      {"70,000 vertices", {0, 35000, 69999}, 3, false},
      {"rectangles", {0, 1}, 6, false},
      {"a range past the end of memory", {0, 1, 0x7FFFFF}, 5, false},
  };
  for (const Case& c : cases) {
    offered_.clear();
    offer(c.indices, c.primitive);
    ASSERT_EQ(offered_.size(), c.offered ? 1u : 0u) << c.name;
    if (!c.offered) continue;
    const MeshStrip& s = offered_[0];
    EXPECT_EQ(s.min_index, *std::min_element(c.indices.begin(), c.indices.end())) << c.name;
    EXPECT_EQ(s.max_index, *std::max_element(c.indices.begin(), c.indices.end())) << c.name;
    // The strip's vertex pointer starts at its lowest index, not at vertex 0. For indices 4, 2 and
    // 9 that is 2 * 12 = 24 bytes past kVertices, with a range of 2 to 9 and 12 index bytes.
    EXPECT_EQ(s.vertex_bytes, rt.memory.host_pointer(kVertices + s.min_index * 12, 12)) << c.name;
    EXPECT_EQ(s.index_byte_count, c.indices.size() * 4) << c.name;
    EXPECT_EQ(s.state_signature, ge_state_hash(gpu_state().registers.ge_registers)) << c.name;
  }
  // The reload request is taken for every draw that reaches the step.
  EXPECT_EQ(reloads_, static_cast<int>(cases.size()));
}

}  // namespace
}  // namespace talvok
