#pragma once
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/vertex_decode.h"
#include "talvok/mesh_pack/mesh_pack_mesh.h"

namespace talvok {

// What the rows of one draw read (each row writes only its own slots of the outputs).
struct MeshRowContext {
  MeshPackMesh* mesh = nullptr;
  std::span<const DecodedVertex> game_vertices;  // the strip's range (plain replacement)
  std::span<const kelprun::u8> used;             // 1 for a record the index list names
  kelprun::u64 frame = 0;
  VertexFormat format;  // for a group, bone weights 0: its vertices are skinned already
  const VertexPipeline* pipeline = nullptr;  // lit from a light block
  const ScreenMapping* mapping = nullptr;
  MeshReplacement* out = nullptr;  // vertices, screen, valid and the chunk accumulators
  std::vector<kelprun::u8>* live = nullptr;  // group skinning
};

// Chunk sizes: the nearest searches, and skinning and transforms.
inline constexpr kelprun::u64 kNearestChunk = 256;
inline constexpr kelprun::u64 kTransformChunk = 512;

// The four row operations over rows [first, end), chunked on the mesh threads.
void mesh_nearest_rows(kelprun::u64 first, kelprun::u64 end, kelprun::u64 chunk, const MeshRowContext& c);
void mesh_nearest_in_strip_rows(kelprun::u64 first, kelprun::u64 end, kelprun::u64 chunk, const MeshRowContext& c);
void mesh_skin_rows(kelprun::u64 first, kelprun::u64 end, kelprun::u64 chunk, const MeshRowContext& c);
void mesh_transform_rows(kelprun::u64 first, kelprun::u64 end, kelprun::u64 chunk, const MeshRowContext& c);

// The outputs sized to the mesh's vertices, then rows 0 (on this thread) and 1 to n of a
// transform or skinning operation, and the chunks' accumulators merged.
void skin_mesh(const MeshRowContext& c);
void transform_mesh(const MeshRowContext& c);

// One decoded record per index of [min, max] from the range's first vertex.
void decode_vertex_range(const kelprun::u8* first_vertex, const VertexFormat& f, kelprun::u32 min,
                         kelprun::u32 max, std::vector<DecodedVertex>& out);
// max - min + 1 bytes, 1 where the index list names the record.
void used_vertex_flags(kelprun::u32 min, kelprun::u32 max, std::span<const kelprun::u32> indices,
                       std::vector<kelprun::u8>& out);
inline kelprun::u32 strip_vertex_index(std::span<const kelprun::u32> indices, std::size_t i, kelprun::u32 min) {
  return indices[i] - min;
}
// Adds weight x the strip's bone `slot` applied to the position and the normal.
void add_bone_influence(const GroupStrip& strip, kelprun::u32 slot, float weight, const float* position,
                        const float* normal, float* position_sum, float* normal_sum);

}  // namespace talvok
