// The model runtime's display-list writer: GE command words written straight into a list the
// caller owns, through one global state that records the render state, marks what changed
// and flushes only that, in a fixed order. Every writer checks that its words fit first; one
// that does not ends the list (end null) and writes nothing, and so does every later one.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum GmoListMode : uint32_t { kGmoListGeometry = 0x2, kGmoListRender = 0x4, kGmoListTexture = 0x8 };

enum GmoDirty : uint32_t {
  kGmoDirtyRender = 0x1, kGmoDirtyMaterial = 0x2, kGmoDirtyBlend = 0x4, kGmoDirtySkin = 0x10,
  kGmoDirtyMorph = 0x20, kGmoDirtyWorld = 0x100, kGmoDirtyUv = 0x200, kGmoDirtyModulation = 0x400,
  kGmoDirtyPatch = 0x800, kGmoDirtyTexMap = 0x1000, kGmoDirtyTexture = 0x8000,
};

// The state-group mask: bits 0-22 allow the render-state commands one by one.
enum GmoStateGroup : uint32_t {
  kGmoGroupWorld = 0x10000, kGmoGroupSkin = 0x20000, kGmoGroupMorph = 0x40000,
  kGmoGroupPatch = 0x80000, kGmoGroupMaterial = 0x100000, kGmoGroupBlend = 0x200000,
  kGmoGroupUv = 0x800000, kGmoGroupTexMap = 0x1000000, kGmoGroupTexMatrix = 0x2000000,
  kGmoGroupTexture = 0x80000000,
};

enum { kGmoStateLayers = 3, kGmoMaxSkinMatrices = 8 };
inline constexpr uint32_t kGmoStateUnknown = 0x80000000;
inline constexpr uint32_t kGmoDefaultStateBits = 0xFCFF;

struct GmoDrawState {
  uint32_t** list_holder;
  uint32_t* size_holder;
  uint32_t* cursor;
  uint32_t* end;  // null once the list overflowed
  uint32_t mode;
  uint32_t dirty;
  uint32_t group_mask;
  uint32_t lock[kGmoStateLayers];
  uint32_t bits[kGmoStateLayers];
  uint32_t written_state;
  uint32_t diffuse, ambient, specular;
  float power;
  uint32_t equation, source, destination;
  const float* skin_matrices;  // 16 floats each
  int32_t skin_count;
  const uint32_t* subset;
  int32_t subset_count;
  const float* morph_weights;
  int32_t morph_count;
  float morph_position;
  const float* world[3];  // model root, bone, vertex offset
  const float* uv[3];     // the image's, the layer's, the model's
  const uint32_t* modulation_slots[2];
  const uint32_t* modulation;
  uint32_t modulation_product;
  const float* division[2];
  uint32_t projection_mode[2];
  const float* projection_matrix[2];
  int32_t projection;  // -1 none
  const ImgTexture* texture;
  const GmoBone* last_bone;
  const GmoMaterial* last_material;
  int32_t last_pass;
  uint32_t last_result;
  const float* current_world;
  float scratch[16];
};

extern GmoDrawState GmoState;

void GmoListBegin(uint32_t** list_holder, uint32_t* size_holder, uint32_t mode);
// 0 when the list overflowed (the caller's words unchanged); else stores the position and
// the bytes left, 1.
int GmoListEnd(void);

void GmoSetStateMask(uint32_t mask);
void GmoSetRenderState(int32_t layer, uint32_t lock_mask, uint32_t bits);
void GmoSetMaterialColours(uint32_t diffuse, uint32_t ambient, uint32_t specular, float power);
void GmoSetBlend(uint32_t equation, uint32_t source, uint32_t destination);
void GmoSetSkinMatrices(const float* matrices, int32_t count);
void GmoSetSkinSubset(const uint32_t* indices, int32_t count);
void GmoSetMorphWeights(const float* weights, int32_t count);
void GmoSetMorphPosition(float x);
void GmoSetWorldMatrix(int32_t slot, const float* matrix);
void GmoSetUvTransform(int32_t slot, const float* transform);
void GmoSetModulation(int32_t slot, const uint32_t* colour);
void GmoSetPatchDivision(int32_t slot, const float* divisions);
// Mode 0 takes the slot's projection away.
void GmoSetProjection(int32_t slot, uint32_t mode, const float* matrix);
void GmoSetTexture(const ImgTexture* image);

void GmoListFlush(void);
void GmoListRestoreDefaults(void);

// Geometry of one draw chunk (its data) over the vertex-array chunk's data.
void GmoWriteDrawArrays(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes);
void GmoWriteRectMesh(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes);
void GmoWriteSpline(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes);
void GmoWriteBezier(const uint8_t* array, const uint8_t* chunk, uint32_t chunk_bytes);
// The bounding test; the two words the skip goes into, null when it was not written.
uint32_t* GmoWriteBoundingTest(const float* points, uint32_t count);
// A conditional jump from the test's words to the position now reached.
void GmoListPatchSkip(uint32_t* slot);
void GmoWriteCall(const uint32_t* list);
void GmoWriteReturn(void);

void GmoMeshWriteGeometry(const GmoMesh* mesh, const GmoPart* part);
// Flags bit 0: compiles the mesh's geometry into a list of its own (slot 1); 1 when it has one.
int GmoMeshCompile(GmoMesh* mesh, const GmoPart* part, uint32_t flags);

SDK_EXTERN_C_END
