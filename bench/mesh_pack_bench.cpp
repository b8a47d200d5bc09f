// The mesh pack's costs at draw time for a fighter-sized group: 8 strips of 250 captured
// vertices and a 6,000-vertex mesh with its own joints, skinned a frame on 1 and 8 threads
// beside the game's own 8 strips through the draw path; the nearest build once a mesh; the
// strip key's throughput and a cache hit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/vertex_transform.h"
#include "talvok/mesh_pack/mesh_rows.h"
#include "talvok/mesh_pack/strip_key.h"

namespace {

using talvok::u32;
using talvok::u64;
using talvok::u8;

// 8 strips of 250 make 2,000 captured vertices, a third of the mesh's 6,000.
constexpr u32 kStrips = 8;
constexpr u32 kStripVertices = 250;
constexpr u32 kMeshVertices = 6000;
// Two float weights, float normals and positions: 32 bytes a vertex.
constexpr u32 kType = 3u << 9 | 1u << 14 | 3u << 5 | 3u << 7;

// Repeatable scattered coordinates from -1 to 0.999: i = 1, k = 0 gives 7919 % 2000 = 1919, so
// 0.919. As 7919 shares no factor with 2000, i runs through all 2,000 values before repeating. The
// products stay far below the 32-bit limit for the counts used here.
float wave(u32 i, u32 k) { return 0.001f * static_cast<float>((i * 7919u + k * 104729u) % 2000) - 1.0f; }

// The result keeps a pointer to the light block, so the caller's block must outlive it. That is
// why the benchmarks hold one_light() in a named local instead of passing it directly.
talvok::VertexPipeline pipeline(const talvok::LightBlock& block) {
  talvok::VertexPipeline p;
  for (u32 b = 0; b < 8; ++b) {
    // Three unit axes followed by a translation, 12 floats to a bone. Bone b is shifted 0.01 * b
    // along x, so bone 7 moves by 0.07 and the bones are not all alike.
    const std::array<float, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.01f * static_cast<float>(b), 0, 0};
    std::copy(m.begin(), m.end(), p.constants.bones.begin() + b * 12);
  }
  p.constants.world = p.constants.view = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -3};
  p.constants.projection = {1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.01f, -1, 0, 0, -0.2f, 0};
  p.lighting = true;
  p.light_block = &block;
  return p;
}

talvok::LightBlock one_light() {
  talvok::LightBlock b;
  b.material_diffuse = {255, 255, 255};
  b.ambient_light = {0.25f, 0.25f, 0.25f};
  b.light_count = 1;
  b.lights[0].position = {0, 0, 1};
  b.lights[0].diffuse = {1, 1, 1};
  return b;
}

// The game's vertices of the 8 strips, as bytes and decoded.
struct Fighter {
  std::vector<u8> bytes;
  std::vector<talvok::DecodedVertex> decoded;
  // Set by its member initialiser before the constructor body runs, which already needs
  // format.size to size the byte buffer.
  talvok::VertexFormat format = talvok::vertex_format(kType);
  talvok::MeshPackMesh mesh;

  Fighter() {
    bytes.resize(static_cast<std::size_t>(kStrips) * kStripVertices * format.size);
    for (u32 i = 0; i < kStrips * kStripVertices; ++i) {
      // In the order of the vertex layout: two weights that add up to 1, a unit normal (0.36 +
      // 0.64 = 1) and the position. These eight floats fill exactly the 32 bytes of one vertex, so
      // a change to kType must be matched here.
      const float values[8] = {0.75f, 0.25f, 0, 0.6f, 0.8f, wave(i, 0), wave(i, 1), wave(i, 2)};
      std::memcpy(&bytes[static_cast<std::size_t>(i) * format.size], values, sizeof values);
    }
    for (u32 i = 0; i < kStrips * kStripVertices; ++i) {
      decoded.push_back(talvok::decode_vertex(&bytes[static_cast<std::size_t>(i) * format.size], format));
    }
    mesh.group_strips.resize(kStrips);
    for (u32 s = 0; s < kStrips; ++s) {
      talvok::GroupStrip& g = mesh.group_strips[s];
      g.key = s + 1;
      // Strip s takes the next 250 decoded vertices; strip 2 gets 500 to 749.
      g.vertices.assign(decoded.begin() + s * kStripVertices, decoded.begin() + (s + 1) * kStripVertices);
      g.weights_per_vertex = 2;
      // The same number as c.frame in BM_GroupSkinningRows; change the two together.
      g.frame = 10;
      for (u32 b = 0; b < 8; ++b) g.bones[b * 12] = g.bones[b * 12 + 4] = g.bones[b * 12 + 8] = 1;
    }
    for (u32 i = 0; i < kMeshVertices; ++i) {
      // With k from 3 to 5 the mesh lands on the strips' own 2,000 points in another order, each
      // used three times. Mesh vertex 0, for example, has the coordinates of captured vertex 1973,
      // in strip 7.
      mesh.positions.insert(mesh.positions.end(), {wave(i, 3), wave(i, 4), wave(i, 5)});
      mesh.normals.insert(mesh.normals.end(), {0, 0.6f, 0.8f});
      mesh.texcoords.insert(mesh.texcoords.end(), {0.5f, 0.5f});
      // Two joints from 0 to 63 share the weight equally, the second wrapping round: vertex 60
      // uses joints 60 and 5. The two slots holding 255 have weight 0.
      mesh.joints.insert(mesh.joints.end(), {static_cast<u8>(i % 64), static_cast<u8>((i + 9) % 64), 255, 255});
      mesh.weights.insert(mesh.weights.end(), {0.5f, 0.5f, 0, 0});
      // Each vertex from the third on closes a triangle with the two before it, 5,998 in all.
      // Without the test, i - 2 would wrap round to a huge unsigned index.
      if (i >= 2) mesh.indices.insert(mesh.indices.end(), {i - 2, i - 1, i});
    }
    mesh.has_normals = mesh.has_texcoords = true;
  }
};

// Built on the first call and shared by the benchmarks, which call it before their timed loops. It
// is mutable: the skinning and nearest benchmarks both overwrite the mesh's nearest arrays, so
// each fills them for itself.
Fighter& fighter() {
  static Fighter f;
  return f;
}

void BM_GroupSkinningRows(benchmark::State& state) {
  Fighter& f = fighter();
  talvok::reset_gpu_state();
  talvok::render_pool().start(static_cast<int>(state.range(0)));
  const talvok::LightBlock block = one_light();
  const talvok::VertexPipeline p = pipeline(block);
  talvok::ScreenMapping mapping;
  mapping.scale_x = 240;
  mapping.scale_y = -136;
  mapping.render_scale = 1;
  talvok::MeshReplacement out;
  std::vector<u8> live;
  talvok::MeshRowContext c;
  c.mesh = &f.mesh;
  c.frame = 10;
  c.format = f.format;
  // Changed only in the context's copy; the shared f.format keeps its weights for the benchmark of
  // the game's strips.
  c.format.weight_count = 0;
  c.pipeline = &p;
  c.mapping = &mapping;
  c.out = &out;
  c.live = &live;
  f.mesh.nearest_vertex.assign(kMeshVertices, 0);
  f.mesh.nearest_strip.assign(kMeshVertices, 0);
  // The nearest arrays are sized and built before the loop, so the timing covers skinning alone.
  talvok::mesh_nearest_rows(0, kMeshVertices, talvok::kNearestChunk, c);
  for (auto _ : state) {
    talvok::skin_mesh(c);
    benchmark::DoNotOptimize(out.vertices.data());
  }
  talvok::render_pool().stop();
  state.SetItemsProcessed(state.iterations() * kMeshVertices);
}
// Wall-clock time is used because pool threads share the work, and the calling thread's CPU time
// would leave theirs out.
BENCHMARK(BM_GroupSkinningRows)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The game's own 8 strips: decode, skin, transform and light, and assemble as triangle strips.
void BM_GameStripsThroughTheDrawPath(benchmark::State& state) {
  Fighter& f = fighter();
  talvok::reset_gpu_state();
  const talvok::LightBlock block = one_light();
  const talvok::VertexPipeline p = pipeline(block);
  talvok::ScreenMapping mapping;
  mapping.scale_x = 240;
  mapping.scale_y = -136;
  mapping.render_scale = 1;
  std::vector<talvok::ClipVertex> transformed;
  talvok::DrawList list;
  for (auto _ : state) {
    list.clear();
    talvok::VertexAccumulators acc;
    for (u32 s = 0; s < kStrips; ++s) {
      // Emptied for each strip so that no triangle joins two strips, while the draw list collects
      // all eight.
      transformed.clear();
      for (u32 i = 0; i < kStripVertices; ++i) {
        const u8* v = &f.bytes[static_cast<std::size_t>(s * kStripVertices + i) * f.format.size];
        transformed.push_back(talvok::transform_and_light(talvok::decode_vertex(v, f.format), f.format, p, acc));
      }
      talvok::RecordSink sink{list, s, mapping, talvok::DrawCulling{}, false};
      talvok::assemble_strip_triangles(sink, 4, transformed);
    }
    benchmark::DoNotOptimize(list.size());
  }
  // Items are vertices here and in BM_GroupSkinningRows, so the rates compare per vertex, 2,000
  // against 6,000 an iteration.
  state.SetItemsProcessed(state.iterations() * kStrips * kStripVertices);
}
BENCHMARK(BM_GameStripsThroughTheDrawPath)->Unit(benchmark::kMicrosecond);

// The nearest captured vertex of every mesh vertex over the 8 strips, once a mesh.
void BM_NearestBuild(benchmark::State& state) {
  Fighter& f = fighter();
  talvok::render_pool().start(static_cast<int>(state.range(0)));
  talvok::MeshRowContext c;
  c.mesh = &f.mesh;
  for (auto _ : state) {
    // Both arrays must have an entry for each mesh vertex before the rows are built; refilling
    // them is part of the measured time.
    f.mesh.nearest_vertex.assign(kMeshVertices, 0);
    f.mesh.nearest_strip.assign(kMeshVertices, 0);
    talvok::mesh_nearest_rows(0, kMeshVertices, talvok::kNearestChunk, c);
    benchmark::DoNotOptimize(f.mesh.nearest_vertex.data());
  }
  talvok::render_pool().stop();
}
BENCHMARK(BM_NearestBuild)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hashes all eight strips at once, 2,000 * 32 = 64,000 bytes an iteration, and reports bytes per
// second.
void BM_StripKeyHash(benchmark::State& state) {
  const std::vector<u8>& bytes = fighter().bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvok::strip_hash(0x04000000 | kType, bytes.data(), bytes.size(), nullptr, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_StripKeyHash);

// A strip drawn again from the same addresses: one comparison of its 8,000 bytes.
void BM_StripKeyCacheHit(benchmark::State& state) {
  const std::vector<u8>& bytes = fighter().bytes;
  const std::size_t strip = kStripVertices * 32;
  // This call before the loop enters the strip in the cache, so the first timed call is already a
  // hit. The fixture's bytes keep their address and contents throughout.
  talvok::strip_key(0x04000000 | kType, bytes.data(), strip, nullptr, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvok::strip_key(0x04000000 | kType, bytes.data(), strip, nullptr, 0));
  }
}
BENCHMARK(BM_StripKeyCacheHit)->Unit(benchmark::kNanosecond);

}  // namespace
