// Ground shadows: a 14-vertex fan under one node of a model, a black disc that may shrink
// with the node's height or a dark polygon of 13 rim offsets. Each shadow is a task in a
// fixed pool that the battle camera's scene draw draws once a frame.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum ShadowFlags : uint32_t {
  kShadowDisc = 0x10000,
  kShadowShrinks = 0x20000,  // implies the disc
  kShadowSecondPass = 0x40000,
  kShadowFollowsRoot = 0x80000,
};

enum { kShadowPoolMax = 50, kShadowRim = 13, kShadowVertices = 16, kShadowBytes = 152 };

struct Shadow {
  int32_t index;
  int32_t state;  // 0 new, 1 running, 240 stopping, 241 stopped, -1 deleted
  uint32_t flags;
  FighterObject* fighter;
  ModelInstance* model;
  int32_t player;
  int32_t node;
  float radius;
  float rim_x[kShadowRim];
  float rim_z[kShadowRim];
  float offset[3];  // in the node's space
  float* node_matrix;  // the node's world matrix at the last draw
};
static_assert(sizeof(Shadow) == kShadowBytes);
static_assert(__builtin_offsetof(Shadow, rim_x) == 32);
static_assert(__builtin_offsetof(Shadow, rim_z) == 84);
static_assert(__builtin_offsetof(Shadow, offset) == 136);

struct ShadowPool {
  int32_t count;
  Shadow** entries;
};
static_assert(sizeof(ShadowPool) == 8);

struct ShadowVertex {
  uint32_t colour;  // 0xAABBGGRR
  float x, y, z;
};

extern ShadowPool GameShadows;
extern ShadowVertex GameShadowVerts[kShadowPoolMax][kShadowVertices];

// A pool of n entries (at most the 50 the vertex buffers are made for).
void ShadowInit(int32_t n);
Shadow* ShadowCreate(FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t node, float radius);
int ShadowTask(void* work, uint32_t message);
void ShadowDrawAll(int32_t pass);
void ShadowDraw(Shadow* shadow, int32_t index);

// The two tables of 32 rows of package offsets (-1: none) that scripts fill and read; a get
// answers null for a -1 entry and for a row that is not set.
void RowTableASet(int32_t row, const int32_t* array);
void RowTableBSet(int32_t row, const int32_t* array);
void* RowTableAGet(void* script, int32_t row, int32_t column);
void* RowTableBGet(void* script, int32_t row, int32_t column);

SDK_EXTERN_C_END
