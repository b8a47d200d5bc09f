// Fuzzed strips through the mesh step: a vertex format, a primitive, the strip's bytes and a
// small pack (an OBJ mesh standing for the strip, alone or as the anchor of a group) give a
// bounded draw list and never read outside the strip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "talvok/gpu/mesh_draw.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_pack.h"
#include "talvok/mesh_pack/obj_reader.h"
#include "talvok/mesh_pack/strip_key.h"

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// The first seven bytes choose the vertex type, primitive, vertex count, switches and OBJ length;
// the OBJ text follows, and the strip's vertex bytes are what remains.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const u32 type = (data[0] | data[1] << 8 | data[2] << 16) & 0x1C3FFFu;  // no index list, no morphs, no through
  const u32 primitive = 3 + data[3] % 3;
  // From 1 to 64, never 0, so count - 1 below cannot wrap.
  const u32 count = data[4] % 64 + 1;
  const bool group = (data[5] & 1) != 0;
  // At most 255 * 4 = 1020 bytes, cut to what is left: with size 17 and data[6] 5, 20 are asked
  // for and 10 taken, leaving none for vertices.
  const std::size_t obj_length = std::min<std::size_t>(data[6] * 4u, size - 7);
  const std::string_view obj(reinterpret_cast<const char*>(data + 7), obj_length);
  std::vector<u8> bytes(data + 7 + obj_length, data + size);
  talvok::MeshStrip strip;
  strip.format = talvok::vertex_format(type);
  if (strip.format.position == 0 || bytes.size() < static_cast<std::size_t>(count) * strip.format.size) return 0;
  // Cut to exactly count vertices, so the key below covers the strip's bytes and no surplus input.
  bytes.resize(static_cast<std::size_t>(count) * strip.format.size);
  std::vector<u32> indices(count);
  for (u32 i = 0; i < count; ++i) indices[i] = i;
  std::array<float, 96> bones{};
  std::array<float, 12> world = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  talvok::LightBlock block;
  talvok::VertexPipeline pipeline;
  pipeline.constants.world = pipeline.constants.view = world;
  pipeline.constants.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  pipeline.light_block = &block;
  pipeline.lighting = (data[5] & 2) != 0;
  talvok::ScreenMapping mapping;
  mapping.scale_x = mapping.scale_y = mapping.render_scale = 1;
  strip.primitive = primitive;
  strip.vertex_type = type;
  strip.indices = indices;
  // The strip points into this vector and the locals around it, so bytes must not be resized from
  // here on.
  strip.vertex_bytes = bytes.data();
  strip.max_index = count - 1;
  strip.bones = &bones;
  strip.world = &world;
  strip.pipeline = &pipeline;
  strip.mapping = &mapping;

  // The pack outlives one call, and the return on refused OBJ text leaves it partly filled, so
  // each input that gets here starts by clearing it.
  talvok::reset_mesh_pack();
  talvok::MeshPackState& pack = talvok::mesh_pack();
  pack.set_up = true;
  auto mesh = std::make_unique<talvok::MeshPackMesh>();
  std::string error;
  if (!talvok::read_obj_text(obj, *mesh, error)) return 0;
  if (!mesh->has_normals) talvok::mesh_normals_from_faces(*mesh);
  // The pack's tables go by this key. The primitive sits above the type's 24 bits: primitive 4
  // with type 0x11F gives 0x0400011F.
  const u64 key = talvok::strip_hash(primitive << 24 | type, bytes.data(), bytes.size(), nullptr, 0);
  pack.replacements[key] = "fuzz.obj";
  if (group) {
    // Flipping one bit gives a partner key sure to differ from the anchor's. Its part is 1, the
    // place after the anchor in group_strips and index 0 in the group's list.
    pack.groups[key] = {key ^ 1};
    pack.suppressed[key ^ 1] = talvok::SuppressedStrip{key, 1};
    mesh->group_strips.resize(2);
    mesh->group_strips[0].key = key;
    mesh->group_strips[1].key = key ^ 1;
  }
  // The mesh goes straight into loaded, so "fuzz.obj" need not exist on disk. It is moved last,
  // after its normals and group strips are filled in.
  pack.loaded[key] = std::move(mesh);
  talvok::MeshReplacement out;
  std::vector<talvok::DrawList> chunks;
  // The same strip is offered in three frames with out and chunks reused, so leftovers of one
  // frame would count in the next one's checks.
  for (u64 frame = 1; frame <= 3; ++frame) {
    strip.frame = frame;
    if (talvok::mesh_path(strip, out) != talvok::MeshAnswer::mesh) continue;
    for (const u32 index : out.triangles)
      if (index >= out.vertices.size()) std::abort();
    // New in each frame, so the bound below counts this frame's records alone: 12 indices are 4
    // triangles and at most 8 records.
    talvok::DrawList list;
    talvok::RecordSink sink{list, 0, mapping, talvok::DrawCulling{}, false};
    talvok::assemble_mesh_triangles(sink, out, chunks);
    // A clipped triangle gives at most two records.
    if (list.size() > out.triangles.size() / 3 * 2) std::abort();
  }
  talvok::reset_mesh_pack();
  return 0;
}
