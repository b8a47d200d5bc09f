// The stage collision resource (".col"): a header, vertex lists, colour lists, meshes with
// their triangles, parts and the parts' extra blocks, one after another. A build turns the
// indices into pointers in place (or in a private copy) and fills the runtime words.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kColExtraVersion = 0xFFFE0101,  // from this version on flagged parts carry an extra block
  kColPartHasExtra = 0x20000,
  kColExtraBytes = 48,
};

struct ColList {
  int32_t count;
  void* data;
};
static_assert(sizeof(ColList) == 8);

struct ColHeader {
  uint32_t version;
  int32_t meshes, vertex_lists, colour_lists, parts;
  int32_t image_size;  // the whole built image: the private copy's size
  ColList* vertex_table;
  ColList* colour_table;
  struct ColMesh* mesh_table;
  struct ColPart* part_table;
};
static_assert(sizeof(ColHeader) == 40);

struct ColMesh {
  int32_t triangles;
  ColList* vertex_list;  // an index in the file
  ColList* colour_list;  // an index in the file
  uint8_t carried[32];
  struct ColTriangle* triangle_array;
};
static_assert(sizeof(ColMesh) == 48);

enum ColTriangleFlags : uint32_t {
  kColTriMerged = 0x1,
  kColTriQuad = 0x2,
  kColTriUp = 0x4,
  kColTriWall = 0x8,
  kColTriDown = 0x10,
  kColTriNoColour = 0x100,
};

struct ColTriangle {
  int32_t vertices[4];  // the fourth only for a quad
  int32_t colours[4];
  uint32_t flags;
  ColMesh* mesh;
  SdkVec3 normal;
};
static_assert(sizeof(ColTriangle) == 52);

struct ColPart {
  uint32_t flags;
  uint8_t words_4[36];
  ColMesh* mesh;  // an index in the file, -1 none (kept)
  uint32_t word_44;
  char name[32];
  void* extra;
};
static_assert(sizeof(ColPart) == 84);
static_assert(__builtin_offsetof(ColPart, name) == 48);

SDK_EXTERN_C_END
