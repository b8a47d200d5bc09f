// The chunk walker: a chunk's parts checked against the room its parent leaves it, so that a
// walk never reads outside the file and always moves forward.
#pragma once

#include <stdint.h>

struct GmoChunkView {
  const uint8_t* start;
  uint32_t type;  // bits 0-14
  uint32_t size;
  const uint8_t* data;
  uint32_t data_size;
  const uint8_t* children;  // null for a short chunk
  uint32_t child_bytes;
};

// The chunk at `at` with `room` bytes to its parent's end; false when it is shorter than its
// header or its size, data or children reach outside the room.
bool gmo_chunk_view(const uint8_t* at, uint64_t room, GmoChunkView* out);

// Children of a chunk one by one. A malformed child ends the walk and marks it bad.
struct GmoChildWalk {
  const uint8_t* next;
  uint64_t left;
  bool bad;
};

GmoChildWalk gmo_children(const GmoChunkView& parent);
bool gmo_next_child(GmoChildWalk* walk, GmoChunkView* child);
// Children of the type (0: all); -1 when the walk met a malformed one.
int gmo_count_children(const GmoChunkView& parent, uint32_t type);

// Little-endian words of a chunk's data; `count` bounds a count read from the data by the
// entries of `entry_bytes` after its first word that the data holds.
uint32_t gmo_word(const GmoChunkView& chunk, uint32_t index);
float gmo_float(const GmoChunkView& chunk, uint32_t index);
uint32_t gmo_bounded_count(const GmoChunkView& chunk, uint32_t count, uint32_t entry_bytes);

// The chunk's name (long chunks only, NUL-terminated before the data) into `out` of `bytes`
// bytes, cut to fit; empty for a short chunk.
void gmo_chunk_name(const GmoChunkView& chunk, char* out, uint32_t bytes);

// The header and the root chunk of a file; false when the header is bad.
bool gmo_file_root(const uint8_t* data, uint64_t size, GmoChunkView* root);
// Model chunk `n` (type 0x0003) among the root's children of a file of `size` bytes.
bool gmo_find_model(const void* data, uint32_t size, int n, GmoChunkView* model);
// The bytes from `data` to the end of the address space: the bound of a size given as 0.
uint64_t gmo_unknown_bound(const void* data);
