#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

using kelprun::u64;

// A 3D strip of triangles as the draw handler offers it to the mesh pack: its index list read
// and its vertex range (lowest to highest index used) known to lie in guest memory.
struct MeshStrip {
  u32 primitive = 0;    // 3 triangles, 4 strip, 5 fan
  u32 vertex_type = 0;  // the vertex type register's 24 bits
  VertexFormat format;
  std::span<const u32> indices;    // every vertex of the draw by index (0 to n - 1 without a list)
  const u8* index_bytes = nullptr;  // the raw index list, null without one
  u64 index_byte_count = 0;
  const u8* vertex_bytes = nullptr;  // the range's first vertex (index min)
  u32 vertex_address = 0;            // guest address of the vertex data (index 0)
  u32 min_index = 0, max_index = 0;
  const std::array<float, 96>* bones = nullptr;  // the 8 GE bone matrices
  const std::array<float, 12>* world = nullptr;  // the GE world matrix
  const VertexPipeline* pipeline = nullptr;      // the draw's transform, lit from a light block
  const ScreenMapping* mapping = nullptr;
  u64 frame = 0;
  u32 state_signature = 0;  // ge_state_hash of the draw
  // The bound texture's content key, computed when first asked for; 0 for none.
  std::function<u64()> texture_key;

  u64 vertex_range() const { return static_cast<u64>(max_index) - min_index + 1; }
};

// What the mesh pack makes of a strip.
enum class MeshAnswer : u8 {
  game_strip,  // drawn as the game drew it
  left_out,    // not drawn
  suppressed,  // not drawn: a group's mesh stands for it (counted)
  empty_mesh,  // a mesh was drawn in its place but has nothing to show (counted, not drawn)
  mesh,        // the replacement's triangles take its place (counted)
};

// The replacement of one draw, kept by the draw handler between draws so that a steady frame
// allocates nothing: transformed vertices, their screen vertices where valid, and the triangles
// (3 indices each) into them.
struct MeshReplacement {
  std::vector<ClipVertex> vertices;
  std::vector<DrawVertex> screen;
  std::vector<u8> valid;  // 1: the vertex is in front of the near plane and screen[i] is set
  std::vector<u32> own_triangles;       // a list made for this draw (a group's live triangles)
  std::span<const u32> triangles;       // the draw's triangles: the mesh's own or own_triangles
  std::vector<VertexAccumulators> chunk_accumulators;  // one per row chunk, merged after the rows
};

// Whether rows run on the render threads (TALVOK_MESH_THREADS not "0", read at GPU start).
bool mesh_threads_on();
void set_mesh_threads(bool on);

// Runs rows(chunk index, first row, end row) over [first, end) in chunks of `chunk` rows: on
// the calling thread in order when the mesh threads are off or one chunk holds all, else on the
// render threads and the calling thread, which take chunks from a shared counter. Returns when
// every row is done. Chunk indices count from 0 at `first`.
void run_mesh_rows(u64 first, u64 end, u64 chunk, const std::function<void(u64, u64, u64)>& rows);
// The number of chunks run_mesh_rows makes.
inline u64 mesh_row_chunks(u64 first, u64 end, u64 chunk) { return first >= end ? 0 : (end - first + chunk - 1) / chunk; }

// Triangles of one record list of a replacement's assembly.
inline constexpr std::size_t kMeshTriangleChunk = 1024;

// A replacement's triangle list into the sink's draw list: chunks of 1024 triangles, each into
// its own kept list (on the mesh threads), appended in chunk order. A triangle whose three
// vertices are valid is culled and wound here from the screen vertices; any other is clipped
// by emit_triangle.
void assemble_mesh_triangles(RecordSink& out, const MeshReplacement& mesh, std::vector<DrawList>& chunk_lists);
// The triangles of chunks [first, end) into their lists (each made to hold 1024 records
// without growing); the primitives dropped for non-finite vertices.
u32 emit_mesh_rows(u64 first, u64 end, const RecordSink& out, const MeshReplacement& mesh,
                   std::vector<DrawList>& chunk_lists);

}  // namespace talvok
