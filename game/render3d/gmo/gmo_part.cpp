// Parts (chunk 0x0005): a shared copy of the chunk, its meshes and its vertex arrays.
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"

namespace {

enum PartChunk : uint32_t {
  kMesh = 0x06, kArray = 0x07, kBounds = 0x16, kMaterial = 0x61, kSubset = 0x62, kDivisions = 0x63,
  kGroupLow = 0x6B, kGroupHigh = 0x6C, kStateOverride = 0x81,
};

constexpr uint32_t kPointBytes = 12;

// The chunk (0x6C) sets bits 16+a through 16+b of the mask's high half.
uint32_t group_high(uint32_t a, uint32_t b) {
  // With a = 1 and b = 3 the loop sets bits 17, 18 and 19, giving 0x000E0000. An a greater than b
  // gives 0, and the i < 16 test stops before a shift could pass bit 31.
  uint32_t bits = 0;
  for (uint32_t i = a; i <= b && i < 16; ++i) bits |= 1u << (16 + i);
  return bits;
}

// Folds one child chunk into the mesh. Unknown types change nothing, and a repeated type replaces
// the earlier values, except that state overrides of different bits add up.
void apply(GmoMesh* mesh, const GmoChunkView& c) {
  switch (c.type) {
    case kMaterial: mesh->material = static_cast<int32_t>(gmo_word(c, 0)); break;
    case kSubset:
      // The indices are not copied: `subset` points past the count word into the part's copy and
      // is valid only while that copy lives.
      mesh->subset = reinterpret_cast<const uint32_t*>(c.data + 4);
      mesh->subset_count = static_cast<int32_t>(gmo_bounded_count(c, gmo_word(c, 0), 4));
      break;
    case kDivisions:
      mesh->divisions[0] = gmo_float(c, 0);
      mesh->divisions[1] = gmo_float(c, 1);
      mesh->flags |= 1;
      break;
    case kBounds:
      if ((gmo_word(c, 0) & 7) == 0) {
        mesh->bounds = c.data;
        mesh->bounds_count = static_cast<int32_t>(gmo_bounded_count(c, gmo_word(c, 0), kPointBytes));
      }
      break;
    case kGroupLow: mesh->group_mask = (mesh->group_mask & 0xFFFF0000) | (gmo_word(c, 0) & 0xFFFF); break;
    case kGroupHigh: mesh->group_mask = (mesh->group_mask & 0xFFFF) | group_high(gmo_word(c, 0), gmo_word(c, 1)); break;
    case kStateOverride: {
      // Word 0 picks the state bit and word 1 its value: (5, 1) sets 0x20 in both masks, (5, 0)
      // sets it in lock_mask and clears it in state_bits.
      const uint32_t bit = 1u << (gmo_word(c, 0) & 31);
      mesh->lock_mask |= bit;
      mesh->state_bits = gmo_word(c, 1) != 0 ? mesh->state_bits | bit : mesh->state_bits & ~bit;
      break;
    }
    default: break;
  }
}

GmoMesh* load_mesh(const GmoChunkView& chunk) {
  auto* mesh = static_cast<GmoMesh*>(gmo_alloc_zero(sizeof(GmoMesh)));
  if (mesh == nullptr) return nullptr;
  mesh->chunk = chunk.start;
  mesh->refs = 1;
  // These defaults stand when no child chunk replaces them; without the -1 the zero-filled record
  // would name material 0.
  mesh->material = -1;
  mesh->group_mask = 0xFFFF0001;
  mesh->divisions[0] = mesh->divisions[1] = 16.0f;
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child;
  while (gmo_next_child(&walk, &child)) apply(mesh, child);
  if (walk.bad) {
    gmo_release_mesh(mesh);
    return nullptr;
  }
  return mesh;
}

// Walks the copy: the file's chunk moved to where the copy lies (its first word is a count now).
bool fill(GmoPart* part, const GmoChunkView& chunk) {
  const GmoChunkView copy = gmo_rebased(chunk, part->chunk);
  // Counting first sizes both pointer arrays exactly; the loop below picks children by the same
  // types, so it stays within them.
  const int meshes = gmo_count_children(copy, kMesh);
  const int arrays = gmo_count_children(copy, kArray);
  if (meshes < 0 || arrays < 0) return false;
  if (!gmo_alloc_pointers(&part->meshes, meshes) || !gmo_alloc_pointers(&part->arrays, arrays)) return false;
  GmoChildWalk walk = gmo_children(copy);
  GmoChunkView child;
  while (gmo_next_child(&walk, &child)) {
    if (child.type == kMesh) {
      GmoMesh* mesh = load_mesh(child);
      if (mesh == nullptr) return false;
      // The count rises only once a mesh is stored, so after a failure midway gmo_release_part
      // releases just the meshes that loaded.
      part->meshes[part->mesh_count++] = mesh;
    } else if (child.type == kArray) {
      part->arrays[part->array_count++] = const_cast<uint8_t*>(child.start);
    }
  }
  return !walk.bad;
}

}  // namespace

GmoPart* gmo_load_part(const GmoChunkView& chunk) {
  auto* part = static_cast<GmoPart*>(gmo_alloc_zero(sizeof(GmoPart)));
  if (part == nullptr) return nullptr;
  part->refs = 1;
  part->chunk = gmo_copy_chunk(kGmoSlotLists, chunk);
  if (part->chunk == nullptr || !fill(part, chunk)) {
    gmo_release_part(part);
    return nullptr;
  }
  return part;
}
