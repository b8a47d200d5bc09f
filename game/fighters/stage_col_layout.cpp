/*
 * Walks a ".col" once from front to back with a single cursor: header, vertex lists, colour lists,
 * meshes, their triangles, parts and the parts' extra blocks. Each section's start is kept as an
 * offset, against which later index words are resolved. The order matters, because triangle
 * indices are checked against list counts that must already be known to lie within the file. The
 * file itself is only read; the results go to the Layout.
 */
#include "fighters/stage_col_layout.h"

#include "sdk/string.h"

namespace stgcol {
namespace {

// A cursor over the file's bytes that refuses to pass its end.
struct Cursor {
  const uint8_t* file;
  uint64_t size, at;
  bool skip(uint64_t n) {
    // Comparing with the bytes left, instead of adding first, cannot wrap around as long as at
    // never exceeds size. With size 100 and at 90, a skip of 20 fails and leaves at unchanged.
    if (n > size - at) return false;
    at += n;
    return true;
  }
  // There is no bounds check here: the cursor must already have skipped past the bytes being read.
  // Copying the word avoids any alignment demand on the offset.
  int32_t word(uint64_t offset) const {
    int32_t w;
    memcpy(&w, file + offset, 4);
    return w;
  }
};

struct Tables {
  uint64_t vertex_table, colour_table, mesh_table;
  int64_t vertex_lists, colour_lists, meshes;
};

// Skips the entries of a list table and their data (`item` bytes an item).
bool skip_lists(Cursor& c, int64_t lists, uint32_t item, uint64_t* table) {
  *table = c.at;
  // The table of 8-byte entries comes first, then the data of all lists back to back. Two vertex
  // lists of 3 and 5 items take 16 + 36 + 60 = 112 bytes.
  if (!c.skip(8 * static_cast<uint64_t>(lists))) return false;
  for (int64_t i = 0; i < lists; ++i) {
    const int32_t n = c.word(*table + 8 * i);
    if (n < 0 || !c.skip(static_cast<uint64_t>(n) * item)) return false;
  }
  return true;
}

bool in_range(int64_t index, int64_t count) { return index >= 0 && index < count; }

bool check_triangles(const Cursor& c, uint64_t at, int32_t count, int32_t vertices, int32_t colours) {
  for (int32_t t = 0; t < count; ++t, at += sizeof(ColTriangle)) {
    for (int k = 0; k < 3; ++k) {
      if (!in_range(c.word(at + 4 * k), vertices)) return false;
      // A negative colour count means the file has no colour lists, and the triangle's colour
      // words are then left unchecked.
      if (colours >= 0 && !in_range(c.word(at + 16 + 4 * k), colours)) return false;
    }
  }
  return true;
}

bool check_meshes(Cursor& c, const Tables& t, uint32_t base, bool built) {
  for (int64_t m = 0; m < t.meshes; ++m) {
    const uint64_t mesh = t.mesh_table + sizeof(ColMesh) * m;
    const int32_t triangles = c.word(mesh);
    // Triangles have no offset of their own in the check: each mesh's run starts where the
    // previous one ended, so the meshes must be visited in table order.
    const uint64_t at = c.at;
    if (triangles < 0 || !c.skip(static_cast<uint64_t>(triangles) * sizeof(ColTriangle))) return false;
    const int64_t v = index_of(static_cast<uint32_t>(c.word(mesh + 4)), built, base, t.vertex_table, 8, t.vertex_lists);
    if (!in_range(v, t.vertex_lists)) return false;
    int32_t colours = -1;
    if (t.colour_lists > 0) {
      const int64_t k =
          index_of(static_cast<uint32_t>(c.word(mesh + 8)), built, base, t.colour_table, 8, t.colour_lists);
      if (!in_range(k, t.colour_lists)) return false;
      colours = c.word(t.colour_table + 8 * k);
    }
    if (!check_triangles(c, at, triangles, c.word(t.vertex_table + 8 * v), colours)) return false;
  }
  return true;
}

}  // namespace

// For a built file the word is turned back from a pointer: with base 0x1000, table 64 and stride
// 8, the word 0x1050 gives 16 / 8 = 2, while 0x1044 falls between records and gives -2. An unbuilt
// word is returned as it stands, so callers still have to range-check it.
int64_t index_of(uint32_t word, bool built, uint32_t base, uint64_t table, uint32_t stride, int64_t count) {
  if (!built) return static_cast<int32_t>(word);
  const uint64_t first = base + table;
  if (word < first || (word - first) % stride != 0) return -2;
  const int64_t index = (word - first) / stride;
  return index < count ? index : -2;
}

bool check_layout(const uint8_t* file, uint64_t size, Layout* out) {
  Cursor c{file, size, 0};
  if (!c.skip(sizeof(ColHeader))) return false;
  const ColHeader* header = reinterpret_cast<const ColHeader*>(file);
  const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(file));
  // A vertex table pointer aimed right behind the header at the file's present address marks an
  // earlier build. This must be settled before the mesh and part words are decoded.
  out->built = reinterpret_cast<uintptr_t>(header->vertex_table) == base + sizeof(ColHeader);
  // A negative colour list count is treated as none, whereas negative vertex list, mesh or part
  // counts reject the file.
  Tables t{0, 0, 0, header->vertex_lists, header->colour_lists > 0 ? header->colour_lists : 0, header->meshes};
  if (t.vertex_lists < 0 || t.meshes < 0 || header->parts < 0) return false;
  if (!skip_lists(c, t.vertex_lists, 12, &t.vertex_table) || !skip_lists(c, t.colour_lists, 4, &t.colour_table)) {
    return false;
  }
  t.mesh_table = c.at;
  if (!c.skip(sizeof(ColMesh) * static_cast<uint64_t>(t.meshes)) || !check_meshes(c, t, base, out->built)) {
    return false;
  }
  const uint64_t part_table = c.at;
  if (!c.skip(sizeof(ColPart) * static_cast<uint64_t>(header->parts))) return false;
  for (int32_t p = 0; p < header->parts; ++p) {
    const uint64_t part = part_table + sizeof(ColPart) * p;
    const int32_t mesh_word = c.word(part + 40);
    // A word of -1 is a part without a mesh and is accepted without a lookup.
    if (mesh_word != -1 &&
        !in_range(index_of(static_cast<uint32_t>(mesh_word), out->built, base, t.mesh_table, sizeof(ColMesh), t.meshes),
                  t.meshes)) {
      return false;
    }
    // The extra blocks lie behind the whole part table, one for each flagged part in part order,
    // so the cursor moves on inside this loop.
    if (header->version >= kColExtraVersion && (static_cast<uint32_t>(c.word(part)) & kColPartHasExtra) != 0 &&
        !c.skip(kColExtraBytes)) {
      return false;
    }
  }
  out->end = c.at;
  return true;
}

}  // namespace stgcol
