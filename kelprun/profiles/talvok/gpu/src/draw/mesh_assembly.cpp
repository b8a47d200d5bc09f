/*
 * Turns a replacement mesh's index triples into draw-list triangles, in chunks that pool threads
 * may fill side by side. Each chunk writes to a list of its own, and the calling thread then
 * appends those lists in chunk order, so the output keeps the mesh's triangle order however the
 * work was shared out.
 */
#include <atomic>

#include "talvok/gpu/mesh_draw.h"

namespace talvok {

namespace {

// Chunk c's triangles into its own list; the primitives dropped for non-finite vertices.
u32 emit_mesh_chunk(u64 c, const RecordSink& out, const MeshReplacement& mesh, DrawList& list) {
  RecordSink sink{list, out.state_index, out.mapping, out.culling, false};
  list.reserve_more(kMeshTriangleChunk);
  const std::span<const u32> t = mesh.triangles;
  const std::size_t triangles = t.size() / 3;
  // The last chunk may be short: with chunks of 100 and 250 triangles, chunk 2 covers 200 to 249.
  const std::size_t end = std::min<std::size_t>((c + 1) * kMeshTriangleChunk, triangles);
  for (std::size_t k = c * kMeshTriangleChunk; k < end; ++k) {
    const u32 i0 = t[k * 3], i1 = t[k * 3 + 1], i2 = t[k * 3 + 2];
    if (mesh.valid[i0] != 0 && mesh.valid[i1] != 0 && mesh.valid[i2] != 0) {
      // All three in front of the near plane: their screen vertices are made already.
      const bool winding = out.culling.swap;
      emit_mapped_triangle(sink, mesh.screen[i0], mesh.screen[winding ? i2 : i1], mesh.screen[winding ? i1 : i2]);
    } else {
      // At least one corner has no ready screen vertex, so the triangle goes in by its
      // untransformed-to-screen vertices, in index order without the swap made above.
      emit_triangle(sink, mesh.vertices[i0], mesh.vertices[i1], mesh.vertices[i2]);
    }
  }
  return sink.not_finite;
}

}  // namespace

// The rows are chunk numbers here. `chunk_lists` must already hold `end` lists, as nothing is
// resized while threads work.
u32 emit_mesh_rows(u64 first, u64 end, const RecordSink& out, const MeshReplacement& mesh,
                   std::vector<DrawList>& chunk_lists) {
  u32 not_finite = 0;
  for (u64 c = first; c < end; ++c) not_finite += emit_mesh_chunk(c, out, mesh, chunk_lists[c]);
  return not_finite;
}

void assemble_mesh_triangles(RecordSink& out, const MeshReplacement& mesh, std::vector<DrawList>& chunk_lists) {
  const u64 triangles = mesh.triangles.size() / 3;
  const u64 chunks = (triangles + kMeshTriangleChunk - 1) / kMeshTriangleChunk;
  // The lists only grow in number. After a larger mesh the ones past `chunks` may hold old
  // triangles, so the loops below stop at `chunks`, not at size().
  if (chunk_lists.size() < chunks) chunk_lists.resize(chunks);
  for (u64 c = 0; c < chunks; ++c) chunk_lists[c].clear();
  // One pointer captured, so that the function object allocates nothing.
  struct Job {
    const RecordSink& out;
    const MeshReplacement& mesh;
    std::vector<DrawList>& lists;
    std::atomic<u32> not_finite{0};
  } job{out, mesh, chunk_lists};
  // `job` lives on this stack frame, so every chunk must be done when run_mesh_rows returns.
  run_mesh_rows(0, chunks, 1, [j = &job](u64, u64 first, u64 end) {
    j->not_finite += emit_mesh_rows(first, end, j->out, j->mesh, j->lists);
  });
  std::atomic<u32>& not_finite = job.not_finite;
  std::size_t records = 0;
  for (u64 c = 0; c < chunks; ++c) records += chunk_lists[c].size();
  out.list.reserve_more(records);
  for (u64 c = 0; c < chunks; ++c) out.list.append(chunk_lists[c]);
  out.not_finite += not_finite.load();
}

}  // namespace talvok
