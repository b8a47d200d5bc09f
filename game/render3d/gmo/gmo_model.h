// GMO models: the chunked model files loaded into reference-counted records (model, bones,
// parts, meshes, materials, layers, textures, motions) over three allocation slots.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The ownership header every model, bone, part, material, texture and motion begins with.
struct GmoLink {
  GmoLink* owned;  // head of the objects this one owns
  GmoLink* next;   // next in the owner's list
  GmoLink* owner;
};

enum GmoModelFlags : uint32_t {
  kGmoModelBounds = 0x1,
  kGmoModelVertexOffset = 0x2,
  kGmoModelUvTransform = 0x4,
  kGmoModelColour = 0x8,
  kGmoModelPatchFactor = 0x10,
};

enum GmoBoneFlags : uint32_t {
  kGmoBoneTranslation = 0x1,
  kGmoBoneRotation = 0x2,
  kGmoBoneScale1 = 0x4,
  kGmoBoneScale2 = 0x8,
  kGmoBoneScale3 = 0x10,
  kGmoBoneMatrix = 0x40,
  kGmoBonePivot = 0x80,
  kGmoBoneMorphWeights = 0x100,
  kGmoBoneMorphIndex = 0x200,
  kGmoBoneBlend = 0x400,
  kGmoBoneVisibility = 0x800,
  kGmoBoneColour = 0x1000,
  kGmoBoneBlendStale = 0x20000000,
  kGmoBoneLocalStale = 0x40000000,
  kGmoBonePendingScale = 0x80000000,
};

enum GmoMaterialFlags : uint32_t {
  kGmoMaterialBasePass = 0x10000,
  kGmoMaterialEmissionPass = 0x40000,
  kGmoMaterialReflectionPass = 0x100000,
  kGmoMaterialAmbientGiven = 0x80000000,
};

enum { kGmoMaxMorphWeights = 8, kGmoMaxLayers = 8 };

struct GmoBone {
  GmoLink link;
  GmoBone* rest;  // the loaded state, shared with copies; its arrays are not kept
  int32_t refs;
  uint32_t flags;
  uint32_t* draw_parts;
  float* morph_weights;
  uint32_t* blend_bones;
  float* blend_matrices;  // 16 floats per blend bone
  int32_t draw_part_count;
  int32_t morph_count;
  int32_t blend_bone_count;
  int32_t blend_matrix_count;
  int32_t parent;
  uint32_t visibility;
  float morph_index;
  uint32_t colour;
  uint32_t draw_late;
  uint32_t animated;
  float weights[5];
  float pivot[3];
  float translation[3];
  float rotation[4];
  float scale[3];
  float local[16];
  float world[16];
  float pending_scale[3];
};

struct GmoMesh {
  const uint8_t* chunk;  // inside the part's copy
  int32_t refs;
  uint32_t flags;  // bit 0: patch divisions given
  uint32_t* list;
  int32_t material;
  const uint32_t* subset;
  int32_t subset_count;
  const uint8_t* bounds;  // the 0x16 data: its count word, then the points
  int32_t bounds_count;   // the points that lie inside the chunk
  uint32_t lock_mask;
  uint32_t state_bits;
  uint32_t group_mask;
  float divisions[2];
};

struct GmoPart {
  GmoLink link;
  uint8_t* chunk;  // shared copy; its first 16-bit word counts the sharers
  int32_t refs;
  uint8_t* video;
  GmoMesh** meshes;
  uint8_t** arrays;  // vertex-array chunks inside the copy
  int32_t mesh_count;
  int32_t array_count;
};

struct GmoLayer {
  GmoLayer* rest;
  int32_t refs;
  uint32_t flags;  // bit 0: texture-coordinate transform given
  uint32_t preset;
  uint32_t equation;
  uint32_t source;
  uint32_t destination;
  uint32_t lock_mask;
  uint32_t state_bits;
  int32_t texture;
  uint32_t diffuse_source;
  uint32_t specular_source;
  uint32_t ambient_source;
  uint32_t projection_mode;
  float* projection;  // 64-byte block
  float uv[4];
};

// Indices of the material's colour table.
enum GmoColourIndex { kGmoBlack, kGmoDiffuse, kGmoSpecular, kGmoEmission, kGmoAmbient, kGmoReflection };

struct GmoMaterial {
  GmoLink link;
  GmoMaterial* rest;
  int32_t refs;
  uint32_t flags;
  GmoLayer* layers[kGmoMaxLayers];
  int32_t layer_count;
  uint32_t lock_mask;
  uint32_t state_bits;
  uint32_t colours[6];
  float specular_power;
  float value_a;
  float value_b;
  uint32_t animated;
  float weights[5];
};

struct GmoTexture {
  GmoLink link;
  ImgTexture* image;
  int32_t refs;
};

struct GmoMotion {
  GmoLink link;
  uint8_t* chunk;  // shared copy; its first 16-bit word counts the sharers
  int32_t refs;
  const uint8_t** channels;
  const uint8_t** curves;
  int32_t channel_count;
  int32_t curve_count;
  uint32_t frame_range[2];
  uint32_t frame_rate;
  uint32_t value;
  uint32_t state;
};

struct GmoModel {
  GmoLink link;
  int32_t refs;
  uint32_t flags;
  GmoBone** bones;
  GmoPart** parts;
  GmoMaterial** materials;
  GmoTexture** textures;
  GmoMotion** motions;
  int32_t bone_count;
  int32_t part_count;
  int32_t material_count;
  int32_t texture_count;
  int32_t motion_count;
  int32_t motion_index;
  float motion_frame;
  uint32_t state_bits;
  uint32_t lock_mask;
  uint32_t group_state_mask;
  uint32_t draw_options;
  uint32_t mesh_group_mask;
  uint32_t colour;
  float patch_factor;
  uint32_t* extra;  // count n, then n 12-byte entries
  uint32_t extra_bytes;
  float root[16];
  float bounds_min[3];
  float bounds_max[3];
  float vertex_offset[16];
  float uv[4];
};

typedef void* (*GmoAllocFn)(uint32_t size);
typedef void (*GmoFreeFn)(void* block);

// Slots 0 (records and their arrays) and 1 (part copies, compiled lists); null restores the C
// library's allocator. Slot 2 holds video copies; null restores one that gives nothing.
void GmoSetAllocator(GmoAllocFn alloc, GmoFreeFn release);
void GmoSetListAllocator(GmoAllocFn alloc, GmoFreeFn release);
void GmoSetVideoAllocator(GmoAllocFn alloc, GmoFreeFn release);

int GmoCheckHeader(const void* data, uint32_t size);
const void* GmoFindModelChunk(const void* data, uint32_t size, int n);
const void* GmoChunkFindChild(const void* chunk, int type, int n);
int GmoChunkCountChildren(const void* chunk, int type);

GmoModel* GmoCreate(const void* model_chunk);
// 1 when the header is valid, model chunk `n` exists and every object loaded; `size` bounds
// every read (0: unknown).
int GmoLoad(GmoModel* model, const void* data, uint32_t size, int n);
void GmoRelease(GmoModel* model);
// Flags 0: the source with its count raised; else a new model owned by the source (0x11: the
// resource cache's instance copy; bit 1: copy only when something is animated).
GmoModel* GmoClone(GmoModel* model, uint32_t flags);
// Bit 2: parts copied to video memory, vertex arrays moved there; bit 1: textures' commands
// compiled; bit 3: textures copied to video memory. 1 when every step succeeded.
int GmoPrepare(GmoModel* model, uint32_t flags);
void GmoUnprepare(GmoModel* model, uint32_t flags);
// The bone's world matrix, its pending scale first multiplied into rows 0-2 (once).
float* GmoBoneMatrix(GmoBone* bone);

SDK_EXTERN_C_END
