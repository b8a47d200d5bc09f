// A model instance's pose state of one bone (320 bytes, after the instance record): the pose
// data that motions and game code write, the node matrix built from it and the bone's
// matrices it is written into.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;

enum ModelNodeFlags : uint32_t {
  kNodeMatrixMode = 0x2,  // the node matrix is the pose
  kNodeAngleMode = 0x4,
  kNodeKindX = 0x8,  // the placement kinds; none of them: the direction kind
  kNodeKindY = 0x10,
  kNodeKindZ = 0x20,
  kNodeKinds = 0x38,
  kNodePlacementRoot = 0x40,
  kNodePlaced = 0x80,
  kNodeRestOffset = 0x100,
  kNodeChanged = 0xE00,
  kNodeDisabled = 0x40000,
  kNodeHeld = 0x600000,
  kNodeSkipRestOnce = 0x8000000,
  kNodeFlagOpSkip = 0x740000,  // node flag operations leave these states alone
};

struct ModelNode {
  uint32_t flags;
  ModelInstance* owner;  // +4
  GmoBone* bone;         // +8
  uint32_t word_12;
  const float* scale_pointer;  // +16: null, none
  uint32_t words_20[3];
  float position[4];   // +32
  float scale[4];      // +48
  float angles[4];     // +64: degrees x, y, z
  float direction[4];  // +80: x, y, z and the roll in degrees
  uint8_t reserved_96[64];
  float matrix[16];      // +160: the node matrix
  uint8_t rotation_order;  // +224
  uint8_t bytes_225[3];
  uint32_t word_228;     // 0 after initialisation
  float* local;          // +232: the bone's local matrix
  float* world;          // +236: the bone's world matrix
  float rest[16];        // +240: the bone's local matrix as loaded
  float* world_matrix;   // +304: as GmoBoneMatrix returned it
  uint32_t key_cursors[3];  // +308
};
static_assert(sizeof(ModelNode) == 320);
static_assert(__builtin_offsetof(ModelNode, scale_pointer) == 16);
static_assert(__builtin_offsetof(ModelNode, position) == 32);
static_assert(__builtin_offsetof(ModelNode, scale) == 48);
static_assert(__builtin_offsetof(ModelNode, angles) == 64);
static_assert(__builtin_offsetof(ModelNode, direction) == 80);
static_assert(__builtin_offsetof(ModelNode, matrix) == 160);
static_assert(__builtin_offsetof(ModelNode, rotation_order) == 224);
static_assert(__builtin_offsetof(ModelNode, rest) == 240);
static_assert(__builtin_offsetof(ModelNode, key_cursors) == 308);

// Pose data changed (0xE00), no scale pointer, the default pose, the key cursors at 308 and
// 312 zero.
void MotResetNodeState(ModelNode* state);
void MdlInitNodes(ModelInstance* instance);

SDK_EXTERN_C_END
