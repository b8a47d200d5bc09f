// The model instance record: the game's handle on one drawable GMO model with its node table
// and node states. Only the fields the node accessors read are named here; the reserved
// bytes between them belong to the instance's other fields.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ModelInstanceFlags : uint32_t {
  kMdlHidden = 0x1,
  kMdlKeepGmoFlag2 = 0x10,
};

enum { kMdlNodeStateBytes = 320 };

struct ResEntry;

struct ModelInstance {
  uint32_t flags;
  uint8_t reserved_4[48];
  ResEntry* entry;        // +52: the model's resource entry (its GMO file and size)
  GmoModel* model;        // +56
  uint8_t reserved_60[12];
  int16_t* nodes;         // +72: entry count n, then n bone indices (-1: no bone)
  uint8_t reserved_76[4];
  int32_t eye_texture;    // +80: the model texture whose name begins "eye00"
  int32_t mouth_texture;  // +84: the one whose name begins "mouth00"
  uint8_t reserved_88[4];
  uint8_t* node_states;   // +92: one 320-byte node state per bone
};

static_assert(__builtin_offsetof(ModelInstance, entry) == 52);
static_assert(__builtin_offsetof(ModelInstance, model) == 56);
static_assert(__builtin_offsetof(ModelInstance, nodes) == 72);
static_assert(__builtin_offsetof(ModelInstance, eye_texture) == 80);
static_assert(__builtin_offsetof(ModelInstance, mouth_texture) == 84);
static_assert(__builtin_offsetof(ModelInstance, node_states) == 92);

SDK_EXTERN_C_END
