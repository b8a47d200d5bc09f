// Builds a checked ".col" image in place or as a private copy in the main heap: the indices
// become pointers, the triangles get their runtime words, then the analysis runs.
#include "core/base/heap.h"
#include "fighters/stage_col_analyse.h"
#include "fighters/stage_col_layout.h"
#include "fighters/stage_collision.h"
#include "sdk/string.h"

namespace {

// Index words and pointers share the same 32-bit fields, so both are compared and converted
// through this form.
uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Walks the sections of `image` in file order and fills its pointers; index words of a
// build in place at `source` (`built`) are read back as indices first.
void link_sections(uint8_t* image, uint32_t source, bool built) {
  ColHeader* header = reinterpret_cast<ColHeader*>(image);
  // One cursor runs through the whole block, so the order of the BumpAlloc calls is the section
  // order of the file. Moving a call would point every later table at the wrong bytes.
  uint8_t* cursor = image + sizeof(ColHeader);
  const int32_t colour_lists = header->colour_lists;
  header->vertex_table = static_cast<ColList*>(BumpAlloc(&cursor, 8 * header->vertex_lists));
  for (int32_t i = 0; i < header->vertex_lists; ++i) {
    header->vertex_table[i].data = BumpAlloc(&cursor, 12 * header->vertex_table[i].count);
  }
  if (colour_lists >= 1) {
    header->colour_table = static_cast<ColList*>(BumpAlloc(&cursor, 8 * colour_lists));
    for (int32_t i = 0; i < colour_lists; ++i) {
      header->colour_table[i].data = BumpAlloc(&cursor, 4 * header->colour_table[i].count);
    }
  }
  // Offsets of the tables from the image start, needed to turn a pointer back into an index. In an
  // image built at `source`, vertex list 2 has the address source + vertex_offset + 16, as a list
  // record takes 8 bytes.
  const uint64_t vertex_offset = sizeof(ColHeader);
  const uint64_t colour_offset = colour_lists >= 1 ? address_of(header->colour_table) - address_of(image) : 0;
  header->mesh_table = static_cast<ColMesh*>(BumpAlloc(&cursor, sizeof(ColMesh) * header->meshes));
  const uint64_t mesh_offset = address_of(header->mesh_table) - address_of(image);
  for (int32_t m = 0; m < header->meshes; ++m) {
    ColMesh& mesh = header->mesh_table[m];
    mesh.triangle_array = static_cast<ColTriangle*>(BumpAlloc(&cursor, sizeof(ColTriangle) * mesh.triangles));
    const int64_t v = stgcol::index_of(address_of(mesh.vertex_list), built, source, vertex_offset, 8,
                                       header->vertex_lists);
    // The same word held the index or old pointer just read, so it is converted before it is
    // overwritten.
    mesh.vertex_list = &header->vertex_table[v];
    if (colour_lists >= 1) {
      const int64_t k = stgcol::index_of(address_of(mesh.colour_list), built, source, colour_offset, 8, colour_lists);
      mesh.colour_list = &header->colour_table[k];
    }
  }
  header->part_table = static_cast<ColPart*>(BumpAlloc(&cursor, sizeof(ColPart) * header->parts));
  for (int32_t p = 0; p < header->parts; ++p) {
    ColPart& part = header->part_table[p];
    // This word marks a part without a mesh and stays as it is; code that walks the parts tests
    // for it.
    if (address_of(part.mesh) == 0xFFFFFFFFu) continue;
    part.mesh = &header->mesh_table[stgcol::index_of(address_of(part.mesh), built, source, mesh_offset,
                                                     sizeof(ColMesh), header->meshes)];
  }
  // A loop of its own, because the extra blocks come after the whole part table and not between
  // its entries.
  for (int32_t p = 0; p < header->parts; ++p) {
    ColPart& part = header->part_table[p];
    if (header->version >= kColExtraVersion && (part.flags & kColPartHasExtra) != 0) {
      part.extra = BumpAlloc(&cursor, kColExtraBytes);
    }
  }
  for (int32_t m = 0; m < header->meshes; ++m) {
    ColMesh& mesh = header->mesh_table[m];
    for (int32_t t = 0; t < mesh.triangles; ++t) {
      ColTriangle& triangle = mesh.triangle_array[t];
      // Cleared because StgColAnalyse only adds bits and reads the merged bit of earlier
      // triangles. The normal is a placeholder until the analysis stores the real one.
      triangle.flags = 0;
      triangle.mesh = &mesh;
      triangle.normal = {0.0f, 0.0f, 1.0f};
    }
  }
}

}  // namespace

extern "C" {

// The object points straight into `data`, so the buffer has to stay in place as long as the object
// uses it. When the layout check fails, the object is left untouched.
int32_t StgColBuildInPlace(StageCollisionObject* object, void* data, uint32_t size) {
  stgcol::Layout layout;
  if (!stgcol::check_layout(static_cast<const uint8_t*>(data), size, &layout)) return 0;
  // An image built before is used as it stands: its index words are pointers now.
  if (!layout.built) {
    // Source 0 and built false: the words are still plain indices here.
    link_sections(static_cast<uint8_t*>(data), 0, false);
    StgColAnalyse(static_cast<ColHeader*>(data));
  }
  object->image = static_cast<ColHeader*>(data);
  // Computed from the triangle flags, which an image built earlier still carries, so this serves
  // both cases. The class bits are or-ed into the object's flags and do not replace bits already
  // there.
  object->flags |= StgColClassify(object->image);
  return 1;
}

int32_t StgColBuildCopy(StageCollisionObject* object, const void* data, uint32_t size) {
  stgcol::Layout layout;
  const auto* file = static_cast<const uint8_t*>(data);
  if (!stgcol::check_layout(file, size, &layout)) return 0;
  const int32_t image_size = static_cast<const ColHeader*>(data)->image_size;
  // The sign is tested first, as a negative size cast to 64 bits would pass for a huge one. The
  // declared size must cover every section, or the copy below would run past the block.
  if (image_size < 0 || static_cast<uint64_t>(image_size) < layout.end) return 0;
  auto* block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(image_size)));
  if (block == nullptr) return 0;
  memset(block, 0, static_cast<size_t>(image_size));
  // The header is copied only up to its table pointers; those stay 0 until link_sections fills
  // them.
  memcpy(block, file, __builtin_offsetof(ColHeader, vertex_table));
  memcpy(block + sizeof(ColHeader), file + sizeof(ColHeader), static_cast<size_t>(layout.end - sizeof(ColHeader)));
  // A source that is already built holds pointers into itself, hence its own address is passed,
  // not the block's.
  link_sections(block, address_of(data), layout.built);
  // Object fields change only from here on, after every check and the allocation have succeeded,
  // so a 0 result leaves the object as it was.
  object->flags |= kStgColOwnsCopy | StgColAnalyse(reinterpret_cast<ColHeader*>(block));
  object->image = reinterpret_cast<ColHeader*>(block);
  return 1;
}

}  // extern "C"
