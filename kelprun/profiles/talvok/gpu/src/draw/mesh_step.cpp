#include "draw/mesh_step.h"

#include <algorithm>

#include "shared/ge_commands.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_census.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

namespace {

// A vertex range spanning this many vertices or more is never offered.
constexpr u64 kLargestRange = 0x10000;

// The draw's indices into `out` (0 to count - 1 without an index list); false when the list is
// not wholly in guest memory.
bool read_indices(kelprun::Runtime& runtime, const VertexFormat& f, u32 count, u32 address, std::vector<u32>& out,
                  const u8*& bytes) {
  out.resize(count);
  bytes = nullptr;
  if (f.index == 0) {
    for (u32 i = 0; i < count; ++i) out[i] = i;
    return true;
  }
  const u32 size = f.index_size();
  bytes = guest_range_view(runtime, address, static_cast<u64>(count) * size);
  if (bytes == nullptr) return false;
  for (u32 i = 0; i < count; ++i) {
    const u8* p = bytes + static_cast<std::size_t>(i) * size;
    out[i] = size == 1   ? p[0]
             : size == 2 ? static_cast<u32>(p[0] | p[1] << 8)
                         : static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
  }
  return true;
}

// The bound texture's content key, computed on first need for a texture at its own scale
// whose pixels are present, and kept in its cache entry; 0 for none.
u64 bound_texture_key(GpuState& g) {
  if ((g.registers.ge_registers[GE_CMD_TEXTURING_ON] & 1) == 0 || g.texture.bound_texture == nullptr) return 0;
  // The entry belongs to the GPU record's texture cache, which this thread owns.
  auto& entry = const_cast<TextureCacheEntry&>(*g.texture.bound_texture);
  if (entry.content_key == 0 && entry.scale == 1 && !entry.texels.empty()) {
    entry.content_key = texture_content_key(entry.texels, entry.width, entry.height);
  }
  return entry.content_key;
}

}  // namespace

MeshAnswer mesh_step(kelprun::Runtime& runtime, GpuState& g, const VertexFormat& f, u32 primitive, u32 count,
                     u32 vertices, u32 indices, const VertexPipeline& pipeline, const ScreenMapping& mapping) {
  const DrawHooks& hooks = draw_hooks();
  if (!hooks.mesh_replacement) return MeshAnswer::game_strip;
  if (hooks.mesh_reload) hooks.mesh_reload();
  const auto& r = g.registers.ge_registers;
  if (f.through || (r[GE_CMD_CLEAR_MODE] & 1) != 0 || primitive > GE_PRIM_TRIANGLE_FAN || !hooks.mesh_active ||
      !hooks.mesh_active()) {
    return MeshAnswer::game_strip;
  }
  const ScopedTime time(g.times.mesh);
  MeshStepLists& lists = g.draw.mesh;
  MeshStrip strip;
  if (!read_indices(runtime, f, count, indices, lists.indices, strip.index_bytes)) return MeshAnswer::game_strip;
  const auto [lowest, highest] = std::minmax_element(lists.indices.begin(), lists.indices.end());
  strip.min_index = *lowest;
  strip.max_index = *highest;
  if (strip.vertex_range() >= kLargestRange) return MeshAnswer::game_strip;
  const u64 first = vertices + static_cast<u64>(strip.min_index) * f.size;
  if (first > 0xFFFFFFFFu) return MeshAnswer::game_strip;
  strip.vertex_bytes = guest_range_view(runtime, static_cast<u32>(first), strip.vertex_range() * f.size);
  if (strip.vertex_bytes == nullptr) return MeshAnswer::game_strip;

  // The mesh rows light from a block, so that the mesh threads read no registers.
  const LightBlock block = light_block();
  VertexPipeline lit = pipeline;
  lit.light_block = &block;
  strip.primitive = primitive;
  strip.vertex_type = r[GE_CMD_VERTEX_TYPE] & 0xFFFFFF;
  strip.format = f;
  strip.indices = lists.indices;
  strip.index_byte_count = strip.index_bytes == nullptr ? 0 : static_cast<u64>(count) * f.index_size();
  strip.vertex_address = vertices;
  strip.bones = &g.matrices.bone_matrices;
  strip.world = &g.matrices.world_matrix;
  strip.pipeline = &lit;
  strip.mapping = &mapping;
  strip.frame = g.frame_number;
  strip.state_signature = ge_state_hash(r);
  strip.texture_key = [&g] { return bound_texture_key(g); };
  return hooks.mesh_replacement(strip, lists.replacement);
}

}  // namespace talvok
