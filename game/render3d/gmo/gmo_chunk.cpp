/*
 * Reads the chunk tree of a model file in place, without copying or allocating. gmo_chunk_view
 * turns raw bytes into a checked view, and the child walk calls it for one sibling after another,
 * passing on the room that is left. The word, float and count readers then work within a view's
 * data. The extern "C" functions take raw pointers and build their views first, so the pointers
 * they return point into the caller's buffer and last as long as it does.
 */
#include "render3d/gmo/gmo_chunk.h"

#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_bytes.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kShortBit = 0x8000;
constexpr uint32_t kShortHeader = 8;
constexpr uint32_t kLongHeader = 16;
constexpr uint32_t kFileHeader = 16;
constexpr uint32_t kSmallestFile = 32;
constexpr uint32_t kModelChunk = 0x0003;

}  // namespace

// For data at 0x08800000 this gives 0xF7800000 bytes. The result is 64 bits wide because the
// constant itself does not fit in 32.
uint64_t gmo_unknown_bound(const void* data) { return 0x100000000ull - reinterpret_cast<uintptr_t>(data); }

// A short chunk with type word 0x8041 and size 12 becomes type 0x41 with 4 data bytes at offset 8
// and no children. When the result is false, `out` may already be partly filled, so its fields
// must not be used.
bool gmo_chunk_view(const uint8_t* at, uint64_t room, GmoChunkView* out) {
  if (room < kShortHeader) return false;
  const uint32_t word = img_u16(at);
  const uint32_t size = img_u32(at + 4);
  // The lower limit also makes gmo_next_child advance by at least 8 bytes per child, which ends
  // every walk.
  if (size < kShortHeader || size > room) return false;
  out->start = at;
  out->type = word & ~kShortBit;
  out->size = size;
  if ((word & kShortBit) != 0) {
    out->data = at + kShortHeader;
    out->data_size = size - kShortHeader;
    out->children = nullptr;
    out->child_bytes = 0;
    return true;
  }
  if (size < kLongHeader) return false;
  const uint32_t data_offset = img_u16(at + 2);
  const uint32_t child_offset = img_u32(at + 8);
  const uint32_t data_end = img_u32(at + 12);
  // With data_offset <= data_end <= size, the subtraction for data_size below cannot wrap.
  if (data_offset < kLongHeader || data_offset > data_end || data_end > size) return false;
  if (child_offset < kLongHeader || child_offset > size) return false;
  out->data = at + data_offset;
  out->data_size = data_end - data_offset;
  out->children = at + child_offset;
  out->child_bytes = size - child_offset;
  return true;
}

void gmo_chunk_name(const GmoChunkView& chunk, char* out, uint32_t bytes) {
  if (bytes == 0) return;
  const uint8_t* name = chunk.start + kLongHeader;
  // The name lies between the 16-byte header and the data, so data at offset 32 leaves room for 16
  // characters, with or without a NUL.
  const uint64_t room = chunk.children == nullptr || chunk.data < name ? 0 : static_cast<uint64_t>(chunk.data - name);
  uint32_t n = 0;
  while (n + 1 < bytes && n < room && name[n] != 0) {
    out[n] = static_cast<char>(name[n]);
    ++n;
  }
  out[n] = '\0';
}

GmoChildWalk gmo_children(const GmoChunkView& parent) { return {parent.children, parent.child_bytes, false}; }

bool gmo_next_child(GmoChildWalk* walk, GmoChunkView* child) {
  if (walk->bad || walk->left == 0) return false;
  if (!gmo_chunk_view(walk->next, walk->left, child)) {
    // The walk stays bad from here on. The caller has to look at the flag to tell a malformed
    // child from the normal end, as both return false.
    walk->bad = true;
    return false;
  }
  walk->next += child->size;
  walk->left -= child->size;
  return true;
}

int gmo_count_children(const GmoChunkView& parent, uint32_t type) {
  GmoChildWalk walk = gmo_children(parent);
  GmoChunkView child;
  int count = 0;
  while (gmo_next_child(&walk, &child)) {
    if (type == 0 || child.type == type) ++count;
  }
  return walk.bad ? -1 : count;
}

uint32_t gmo_word(const GmoChunkView& chunk, uint32_t index) {
  // Computed in 64 bits: for index 0x3FFFFFFF a 32-bit sum would wrap to 0 and pass the test.
  const uint64_t end = 4ull * index + 4;
  return end <= chunk.data_size ? img_u32(chunk.data + 4 * index) : 0;
}

float gmo_float(const GmoChunkView& chunk, uint32_t index) {
  const uint32_t bits = gmo_word(chunk, index);
  float value;
  memcpy(&value, &bits, 4);
  return value;
}

uint32_t gmo_bounded_count(const GmoChunkView& chunk, uint32_t count, uint32_t entry_bytes) {
  if (chunk.data_size < 4) return 0;
  // The first 4 bytes are the count word itself. With 136 data bytes and 64-byte entries the room
  // is 132 / 64 = 2, so a count of 5 becomes 2. entry_bytes must not be 0.
  const uint64_t room = (static_cast<uint64_t>(chunk.data_size) - 4) / entry_bytes;
  return static_cast<uint64_t>(count) < room ? count : static_cast<uint32_t>(room);
}

bool gmo_file_root(const uint8_t* data, uint64_t size, GmoChunkView* root) {
  if (data == nullptr || size < kSmallestFile) return false;
  if (memcmp(data, "OMG.00.1PSP", 12) != 0) return false;
  return gmo_chunk_view(data + kFileHeader, size - kFileHeader, root);
}

bool gmo_find_model(const void* data, uint32_t size, int n, GmoChunkView* model) {
  if (GmoCheckHeader(data, size) == 0) return false;
  GmoChunkView root;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!gmo_file_root(bytes, size != 0 ? size : gmo_unknown_bound(data), &root)) return false;
  GmoChildWalk walk = gmo_children(root);
  int seen = 0;
  while (gmo_next_child(&walk, model)) {
    // `seen` goes up for model chunks alone, as && stops before it for other types; n = 1 thus
    // means the second model, whatever lies between. After a false result `model` may hold some
    // other child.
    if (model->type == kModelChunk && seen++ == n) return true;
  }
  return false;
}

extern "C" {

int GmoCheckHeader(const void* data, uint32_t size) {
  if (data == nullptr || (size != 0 && size < kSmallestFile)) return 0;
  return memcmp(data, "OMG.00.1PSP", 12) == 0 ? 1 : 0;
}

const void* GmoFindModelChunk(const void* data, uint32_t size, int n) {
  GmoChunkView model;
  return gmo_find_model(data, size, n, &model) ? model.start : nullptr;
}

const void* GmoChunkFindChild(const void* chunk, int type, int n) {
  GmoChunkView parent;
  // The parent of a bare chunk pointer is unknown, so the chunk's own size is what limits its
  // children.
  if (chunk == nullptr || !gmo_chunk_view(static_cast<const uint8_t*>(chunk), gmo_unknown_bound(chunk), &parent)) {
    return nullptr;
  }
  GmoChildWalk walk = gmo_children(parent);
  GmoChunkView child;
  int seen = 0;
  while (gmo_next_child(&walk, &child)) {
    if ((type == 0 || child.type == static_cast<uint32_t>(type)) && seen++ == n) return child.start;
  }
  return nullptr;
}

int GmoChunkCountChildren(const void* chunk, int type) {
  GmoChunkView parent;
  if (chunk == nullptr || !gmo_chunk_view(static_cast<const uint8_t*>(chunk), gmo_unknown_bound(chunk), &parent)) {
    return 0;
  }
  const int count = gmo_count_children(parent, static_cast<uint32_t>(type));
  // A malformed child makes the whole count 0, while GmoChunkFindChild still returns matches that
  // come before it.
  return count < 0 ? 0 : count;
}

}
