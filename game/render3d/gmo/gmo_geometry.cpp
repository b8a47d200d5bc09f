// The geometry writers: a mesh's draw chunks as vertex, index and primitive commands, with
// the bounding test that skips the mesh, and the mesh compiled into a list of its own.
// A chunk whose counts do not fit their fields, or whose indices lie past its data, writes
// nothing; every size is summed in 64 bits.
#include "render3d/gmo/gmo_list_words.h"
#include "render3d/gmo/gmo_objects.h"
#include "render3d/image/img_bytes.h"
#include "sdk/thread.h"

namespace {

// The draw types are contiguous so that each_draw can test a range; 0x67 lies inside that range
// and has to be excluded separately.
enum DrawChunk : uint32_t { kDrawArrays = 0x66, kSkipped = 0x67, kSpline = 0x68, kRectMesh = 0x69, kBezier = 0x6A };

constexpr uint32_t kHeaderBytes = 16;  // array index, primitive word, counts A and B
// Set in the primitive word when the chunk holds just a first vertex number instead of a full
// index list.
constexpr uint32_t kSequential = 0x100;
// The two-bit index field of the vertex type; zero means the vertices are read without indices.
constexpr uint32_t kIndexFormat = 3u << 11;
constexpr uint32_t kIndex16Bit = 1u << 12;
constexpr uint32_t kBoundsVertexType = 0x180;  // float positions
// Vertex type 1, vertex address 2, box count 1, and 2 words kept for the skip.
constexpr uint32_t kBoundsWords = 6;
// Vertex type 1, index address 2, vertex address 2, the index step or its padding 3, patch command
// 1.
constexpr uint32_t kPatchWords = 9;
constexpr uint32_t kPrimitiveLimit = 0x10000;
constexpr uint32_t kPatchLimit = 0x100;
// A one-vertex draw that moves the GE's index address past the patch's first index.
constexpr uint32_t kIndexStep = 0x04030001;
constexpr uintptr_t kUncached = 0x40000000;

struct Draw {
  const uint8_t* array;  // the vertex-array chunk's data: format word, 3 words, vertices
  uint32_t format;
  uint32_t primitive;
  uint32_t a, b;
  const uint8_t* indices;  // u16 each
  uint64_t index_count;    // the u16s the chunk holds
};

// Fails when there is no array or the chunk is shorter than its header, and then leaves the output
// untouched. An odd trailing byte is not counted as an index.
bool read_draw(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes, Draw* out) {
  if (array == nullptr || chunk_bytes < kHeaderBytes) return false;
  *out = {array, img_u32(array), img_u32(chunk + 4), img_u32(chunk + 8), img_u32(chunk + 12), chunk + kHeaderBytes,
          (chunk_bytes - kHeaderBytes) / 2};
  return true;
}

bool sequential(const Draw& d) { return (d.primitive & kSequential) != 0; }
uint32_t first_vertex(const Draw& d) { return img_u16(d.indices); }
// The top byte of the format word holds the vertex size; the GE's own vertex type is the lower 24
// bits.
uint32_t vertex_bytes(const Draw& d) { return d.format >> 24; }
uint32_t morph_count(const Draw& d) { return ((d.format >> 18) & 7) + 1; }
const uint8_t* vertices(const Draw& d) { return d.array + kHeaderBytes; }

// Sequential draws read one u16 (the first vertex), others `needed` indices.
bool indices_fit(const Draw& d, uint64_t needed) { return d.index_count >= (sequential(d) ? 1 : needed); }

// Words for B primitives of A vertices: one command each, plus 5 for the vertex type and two
// addresses. A = 4 and B = 10 need 40 indices and 15 words. Zero means the draw must not be
// written.
uint64_t draw_arrays_words(const Draw& d) {
  if (d.a >= kPrimitiveLimit || !indices_fit(d, static_cast<uint64_t>(d.a) * d.b)) return 0;
  return static_cast<uint64_t>(d.b) + 5;
}

// B rows of A vertices make B - 1 strips, each taking A words of paired indices and one primitive
// command; the jump, vertex type and addresses add 7. A = 5 and B = 3 give 2 * 6 + 7 = 19 words.
// The limit is on 2A because that is the strip's vertex count.
uint64_t rect_mesh_words(const Draw& d) {
  if (d.b < 2 || 2ull * d.a >= kPrimitiveLimit || !indices_fit(d, static_cast<uint64_t>(d.a) * d.b)) return 0;
  return (static_cast<uint64_t>(d.b) - 1) * (static_cast<uint64_t>(d.a) + 1) + 7;
}

// Each count has an 8-bit field in the patch command. Here the index format decides whether A * B
// indices are required, not the sequential flag.
uint64_t patch_words(const Draw& d) {
  if (d.a >= kPatchLimit || d.b >= kPatchLimit) return 0;
  if ((d.format & kIndexFormat) != 0 && d.index_count < static_cast<uint64_t>(d.a) * d.b) return 0;
  return kPatchWords;
}

void write_draw_arrays(const Draw& d) {
  uint32_t format = d.format & 0xFFFFFF;
  uint32_t index_address = gmo_guest_address(d.indices);
  uint32_t vertex_address = gmo_guest_address(vertices(d));
  if (sequential(d)) {
    // A sequential draw starts at its first vertex by moving the address, and a morphed vertex
    // takes one block per morph shape: vertex 10 of 24 bytes with 2 shapes starts 480 bytes in.
    // The 16-bit index format is then cleared so that the GE reads vertices in order.
    vertex_address += first_vertex(d) * vertex_bytes(d) * morph_count(d);
    index_address = 0;
    format &= ~kIndex16Bit;
  }
  gmo_command(GE_CMD_VERTEX_TYPE, format);
  gmo_address(GE_CMD_INDEX_ADDRESS, index_address);
  gmo_address(GE_CMD_VERTEX_ADDRESS, vertex_address);
  // The addresses are set once; the GE advances them after each primitive, so every command
  // continues where the last one stopped.
  for (uint32_t i = 0; i < d.b; ++i) gmo_command(GE_CMD_PRIMITIVE, (d.primitive & 0xF) << 16 | d.a);
}

// Sequential meshes get computed indices, wrapped to 16 bits: first vertex 10 and A = 5 give 17
// for row 1, column 2.
uint32_t rect_index(const Draw& d, uint32_t row, uint32_t column) {
  if (sequential(d)) return (first_vertex(d) + row * d.a + column) & 0xFFFF;
  return img_u16(d.indices + 2 * (static_cast<uint64_t>(row) * d.a + column));
}

// The index block inline, jumped over: each pair of rows as one strip of 2A indices.
void write_rect_mesh(const Draw& d) {
  // Two words are held back for the jump, whose target is known only after the index block has
  // been written.
  uint32_t* jump = GmoState.cursor;
  GmoState.cursor += 2;
  uint32_t* block = GmoState.cursor;
  for (uint32_t row = 0; row + 1 < d.b; ++row) {
    for (uint32_t column = 0; column < d.a; ++column) {
      // The low half is read first, so the strip alternates between the rows: three columns from
      // vertex 0 give 0, 3, 1, 4, 2, 5.
      gmo_put(rect_index(d, row, column) | rect_index(d, row + 1, column) << 16);
    }
  }
  uint32_t* after = GmoState.cursor;
  // gmo_address writes at the cursor, so the cursor goes back to the reserved words and then
  // returns to the end of the block.
  GmoState.cursor = jump;
  gmo_address(GE_CMD_JUMP, gmo_guest_address(after));
  GmoState.cursor = after;
  gmo_command(GE_CMD_VERTEX_TYPE, d.format);
  gmo_address(GE_CMD_INDEX_ADDRESS, gmo_guest_address(block));
  gmo_address(GE_CMD_VERTEX_ADDRESS, gmo_guest_address(vertices(d)));
  for (uint32_t row = 0; row + 1 < d.b; ++row) gmo_command(GE_CMD_PRIMITIVE, (d.primitive & 0xF) << 16 | 2 * d.a);
}

void write_patch(const Draw& d, bool spline) {
  const uint32_t index_address = gmo_guest_address(d.indices);
  gmo_command(GE_CMD_VERTEX_TYPE, d.format);
  gmo_address(GE_CMD_INDEX_ADDRESS, index_address);
  gmo_address(GE_CMD_VERTEX_ADDRESS, gmo_guest_address(vertices(d)));
  if ((d.format & kIndexFormat) != 0) {
    // The step moves the GE's index address, so the address is written again to put it back on the
    // first index before the patch is drawn.
    gmo_put(kIndexStep);
    gmo_address(GE_CMD_INDEX_ADDRESS, index_address);
  } else {
    // Zero words do nothing on the GE; they keep the command at the nine words patch_words
    // promised.
    for (int i = 0; i < 3; ++i) gmo_put(0);
  }
  if (spline) {
    // The edge modes move from bits 12-15 of the primitive word to bits 16-19 of the spline
    // command, above the two counts.
    const uint32_t u_edge = (d.primitive >> 12) & 3, v_edge = (d.primitive >> 14) & 3;
    gmo_command(GE_CMD_SPLINE, v_edge << 18 | u_edge << 16 | d.b << 8 | d.a);
  } else {
    gmo_command(GE_CMD_BEZIER, d.b << 8 | d.a);
  }
}

void write_spline(const Draw& d) { write_patch(d, true); }
void write_bezier(const Draw& d) { write_patch(d, false); }

// The words function must return exactly what the write function emits, since room is checked once
// per draw and a compiled list is sized from the sum.
struct DrawKind {
  uint32_t type;
  uint64_t (*words)(const Draw&);
  void (*write)(const Draw&);
};
const DrawKind kKinds[] = {
    {kDrawArrays, draw_arrays_words, write_draw_arrays},
    {kSpline, patch_words, write_spline},
    {kRectMesh, rect_mesh_words, write_rect_mesh},
    {kBezier, patch_words, write_bezier},
};

const DrawKind* kind_of(uint32_t type) {
  for (const DrawKind& k : kKinds) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

// Validation, sizing and the room check all happen before the first word, because the write
// functions check nothing themselves.
void write_kind(uint32_t type, const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes) {
  const DrawKind* kind = kind_of(type);
  Draw d;
  if (kind == nullptr || !read_draw(array, chunk, chunk_bytes, &d)) return;
  const uint64_t words = kind->words(d);
  if (words != 0 && gmo_room(words)) kind->write(d);
}

// The data of the vertex-array chunk a draw chunk names; null outside the part's arrays.
const uint8_t* array_data(const GmoPart* part, uint32_t index) {
  // The ~0 index that each_draw passes for a chunk too short to name an array always fails this
  // test.
  if (part == nullptr || index >= static_cast<uint32_t>(part->array_count)) return nullptr;
  GmoChunkView view;
  const uint8_t* at = part->arrays[index];
  if (!gmo_chunk_view(at, gmo_unknown_bound(at), &view) || view.data_size < kHeaderBytes) return nullptr;
  return view.data;
}

bool has_bounds(const GmoMesh* mesh) {
  return mesh->bounds != nullptr && mesh->bounds_count > 0 && static_cast<uint32_t>(mesh->bounds_count) < kPrimitiveLimit;
}

// Every draw chunk of the mesh in order, each given to `visit`.
template <typename Visit>
void each_draw(const GmoMesh* mesh, const GmoPart* part, Visit visit) {
  GmoChunkView view;
  if (!gmo_chunk_view(mesh->chunk, gmo_unknown_bound(mesh->chunk), &view)) return;
  GmoChildWalk walk = gmo_children(view);
  GmoChunkView child;
  while (gmo_next_child(&walk, &child)) {
    if (child.type < kDrawArrays || child.type > kBezier || child.type == kSkipped) continue;
    // A chunk without a readable index is still visited, but with a null array, which read_draw
    // refuses.
    const uint32_t index = child.data_size >= 4 ? img_u32(child.data) : ~0u;
    visit(child.type, array_data(part, index), child.data, child.data_size);
  }
}

// Must match GmoMeshWriteGeometry plus the closing return: a bounded mesh with one Bezier patch
// takes 1 + 6 + 9 = 16 words. Draws that would be refused add zero.
uint64_t mesh_words(const GmoMesh* mesh, const GmoPart* part) {
  uint64_t words = 1 + (has_bounds(mesh) ? kBoundsWords : 0);
  each_draw(mesh, part, [&](uint32_t type, const uint8_t* array, const uint8_t* chunk, uint32_t bytes) {
    const DrawKind* kind = kind_of(type);
    Draw d;
    if (kind != nullptr && read_draw(array, chunk, bytes, &d)) words += kind->words(d);
  });
  return words;
}

}  // namespace

extern "C" {

void GmoWriteDrawArrays(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes) {
  write_kind(kDrawArrays, array, chunk, chunk_bytes);
}
void GmoWriteRectMesh(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes) {
  write_kind(kRectMesh, array, chunk, chunk_bytes);
}
void GmoWriteSpline(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes) {
  write_kind(kSpline, array, chunk, chunk_bytes);
}
void GmoWriteBezier(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes) {
  write_kind(kBezier, array, chunk, chunk_bytes);
}

// The two returned words start as zero, so until GmoListPatchSkip fills them the list simply runs
// on into the draws.
uint32_t* GmoWriteBoundingTest(const float* points, uint32_t count) {
  if (count >= kPrimitiveLimit || !gmo_room(kBoundsWords)) return nullptr;
  gmo_command(GE_CMD_VERTEX_TYPE, kBoundsVertexType);
  gmo_address(GE_CMD_VERTEX_ADDRESS, gmo_guest_address(points));
  gmo_command(GE_CMD_BOUNDING_BOX, count);
  uint32_t* slot = GmoState.cursor;
  gmo_put(0);
  gmo_put(0);
  return slot;
}

// Moves the cursor to the reserved words to write the jump, then puts it back. Nothing is written
// for a null slot or a list that has ended.
void GmoListPatchSkip(uint32_t* slot) {
  if (slot == nullptr || GmoState.end == nullptr) return;
  uint32_t* cursor = GmoState.cursor;
  GmoState.cursor = slot;
  gmo_address(GE_CMD_CONDITIONAL_JUMP, gmo_guest_address(cursor));
  GmoState.cursor = cursor;
}

void GmoWriteCall(const uint32_t* list) {
  if (gmo_room(2)) gmo_address(GE_CMD_CALL, gmo_guest_address(list));
}

void GmoWriteReturn(void) {
  if (gmo_room(1)) gmo_command(GE_CMD_RETURN, 0);
}

// The skip is patched after the last draw so that a failed bounding test jumps over all of the
// mesh's draws. Without bounds the slot stays null and the draws run unconditionally.
void GmoMeshWriteGeometry(const GmoMesh* mesh, const GmoPart* part) {
  if (mesh == nullptr) return;
  uint32_t* skip = nullptr;
  if (has_bounds(mesh)) {
    skip = GmoWriteBoundingTest(reinterpret_cast<const float*>(mesh->bounds + 4),
                                static_cast<uint32_t>(mesh->bounds_count));
  }
  each_draw(mesh, part, write_kind);
  GmoListPatchSkip(skip);
}

int GmoMeshCompile(GmoMesh* mesh, const GmoPart* part, uint32_t flags) {
  if (mesh == nullptr) return 0;
  // An existing list is kept and reported, never rebuilt; without flag bit 0 this only tells
  // whether there is one.
  if ((flags & 1) == 0 || mesh->list != nullptr) return mesh->list != nullptr;
  const uint64_t bytes = 4 * mesh_words(mesh, part);
  if (bytes > 0xFFFFFFF0ull) return 0;
  auto* list = static_cast<uint32_t*>(gmo_alloc(kGmoSlotLists, static_cast<uint32_t>(bytes)));
  if (list == nullptr) return 0;
  // GmoListEnd stores the reached position through the holder, so the start is kept separately in
  // list for freeing and for the mesh.
  uint32_t* holder = list;
  uint32_t size = static_cast<uint32_t>(bytes);
  GmoListBegin(&holder, &size, 0xFFFF);
  GmoMeshWriteGeometry(mesh, part);
  GmoWriteReturn();
  if (GmoListEnd() == 0) {
    gmo_free(kGmoSlotLists, list);
    return 0;
  }
  // The GE reads RAM, not the CPU's data cache, so a list written through cached addresses is
  // written back before the mesh refers to it.
  if ((reinterpret_cast<uintptr_t>(list) & kUncached) == 0) sceKernelDcacheWritebackAll();
  mesh->list = list;
  return 1;
}

}
