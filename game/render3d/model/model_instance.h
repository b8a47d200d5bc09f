// The model instance record: the game's handle on one drawable GMO model with its node table,
// node states, part records, draw order, placement matrices, clones and attachments. One heap
// block holds the record and, after it, one 320-byte node state per bone.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "render3d/gmo/gmo_model.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ResEntry;
struct TexDict;

enum ModelInstanceFlags : uint32_t {
  kMdlHidden = 0x1,
  kMdlKeepGmoFlag2 = 0x10,  // never fogged
  kMdlHasClones = 0x10000,
  kMdlHiddenClone = 0x20000,  // left out of clone queries
  kMdlHasAttachments = 0x40000,
  kMdlAttached = 0x80000,
  kMdlNoNodeSearch = 0x400000,
  kMdlNoAltDraw = 0x400003,  // any of these keeps the instance out of the alternative draws
};

enum ModelPartFlags : uint32_t {
  kPartHidden = 0x1,
  kPartLeftHand = 0x40, kPartRightHand = 0x80, kPartFace = 0x100, kPartHair = 0x200,
  kPartClothes = 0x400, kPartObject = 0x800,
};

enum ModelPartTags : uint32_t {
  kTagAnimated = 0x3,     // "_a" + two digits, the number in bits 16-23
  kTagRender = 0x5,       // "_r" + letter-number pairs
  kTagOrdered = 0x9,      // "_o" + two digits, the order in bits 24-31
  kTagShareMaterial = 0x4,
  kTagBillboard = 0x4000,
  kTagColourLayer = 0x8000,
};

enum {
  kMdlNodeStateBytes = 320,
  kMdlInstanceBytes = 832,
  kMdlMaxBones = 256,  // the bone-name table's slots
  kMdlMaxParts = 255,  // the draw order's entries
  kMdlBoneNameBytes = 64,
  kMdlMaxNodeNumber = 32766,
};

struct ModelPartRecord {
  uint32_t flags;
  int16_t number;   // the number after the last key found in the name
  uint8_t bone;     // the bone whose name is the part's
  uint8_t billboard;
  uint32_t tags;
  uint32_t layer;  // bits 28-31: the colour-layer index
  uint32_t word_16;
};
static_assert(sizeof(ModelPartRecord) == 20);

struct ModelInstance {
  uint32_t flags;
  ListLink live;         // +4: in the live list
  ListLink clones;       // +16: head of the clone ring (marked 1)
  int32_t clone_count;   // +28
  ListLink attach_link;  // +32: in the parent's attachment ring
  int32_t attach_id;     // +44
  ModelInstance* parent;  // +48
  ResEntry* entry;        // +52
  GmoModel* model;        // +56
  TexDict* texdict;       // +60
  float frame_time;       // +64: 1/60 at creation
  uint32_t word_68;
  int16_t* nodes;         // +72: entry count n, then n bone indices (-1: no bone)
  int32_t node_count;     // +76
  int32_t eye_texture;    // +80
  int32_t mouth_texture;  // +84
  uint32_t word_88;
  uint8_t* node_states;   // +92: one 320-byte node state per bone
  float matrices[4][16];  // +96; the third places the instance, the fourth is the root orientation
  const float* parent_matrix;  // +352
  // Words the hair and cloth chains keep on the instance: the chain that owns it and the
  // distances between which its chains run.
  uint32_t chain_owner;  // +356
  float chain_near;      // +360
  float chain_far;       // +364
  ListLink attachments;  // +368: head of the attachment ring (marked 1)
  int32_t attach_count;  // +380
  ListLink clone_link;   // +384: in the source's clone ring
  uint8_t reserved_396[152];
  int32_t part_count;  // +548
  uint8_t draw_order[256];  // +552: the highest order value (0xFF: none), then part indices
  ModelPartRecord* parts;   // +808
  // The four words clones take over: the keyframe animation (type 8), the texture animation
  // (type 0x200) and two more.
  ResEntry* keyframes;       // +812
  ResEntry* texture_motion;  // +816
  uint32_t anim_words[2];    // +820
  uint32_t word_828;
};
static_assert(sizeof(ModelInstance) == kMdlInstanceBytes);
static_assert(__builtin_offsetof(ModelInstance, model) == 56);
static_assert(__builtin_offsetof(ModelInstance, nodes) == 72);
static_assert(__builtin_offsetof(ModelInstance, eye_texture) == 80);
static_assert(__builtin_offsetof(ModelInstance, mouth_texture) == 84);
static_assert(__builtin_offsetof(ModelInstance, node_states) == 92);
static_assert(__builtin_offsetof(ModelInstance, matrices) == 96);
static_assert(__builtin_offsetof(ModelInstance, matrices[2][12]) == 272);
static_assert(__builtin_offsetof(ModelInstance, part_count) == 548);
static_assert(__builtin_offsetof(ModelInstance, draw_order) == 552);
static_assert(__builtin_offsetof(ModelInstance, parts) == 808);
static_assert(__builtin_offsetof(ModelInstance, keyframes) == 812);
static_assert(__builtin_offsetof(ModelInstance, texture_motion) == 816);

enum MdlMatrix { kMdlMatrix0, kMdlMatrix1, kMdlPlacement, kMdlRootOrientation };

// The resource name is `name`, or "%s_%02d" of it and the variant's low 8 bits.
ModelInstance* MdlCreate(const char* name, int32_t variant, uint32_t resource_flags);
int32_t MdlClone(ModelInstance* source, int32_t count, int32_t mode);
int32_t MdlCloneReload(ModelInstance* source, int32_t count, int32_t mode);
// 0 when refused: the child itself, an ancestor of the parent, or null.
int32_t MdlAttach(ModelInstance* parent, ModelInstance* child, int32_t id);
void MdlDestroy(ModelInstance* instance);
void MdlDestroyAll(void);
void MdlSystemInit(void);
void MdlLiveAdd(ModelInstance* instance);
void MdlLiveRemove(ModelInstance* instance);
ModelInstance* MdlLiveGet(int32_t n);
int32_t MdlLiveCount(void);
void MdlLoadRotationTable(void);
ResEntry* MdlRotationTable(void);
void MdlReprepare(GmoModel* model);
void MdlFlagOp(uint32_t* word, uint32_t value, int32_t op);
void MdlStoreWord(uint32_t* word, uint32_t value);

// Part records and draw order from the part names of the model chunk.
void MdlSetupParts(ModelInstance* instance, const void* model_chunk);

ModelInstance* MdlGetAttached(ModelInstance* instance, int32_t n);
int32_t MdlFirstVisibleClone(ModelInstance* instance, int32_t n);
ModelInstance* MdlGetAttachment(ModelInstance* instance, int32_t n);
ModelInstance* MdlFindAttachment(ModelInstance* instance, int32_t id);
uint8_t* MdlFindNodeState(ModelInstance* instance, int32_t node);
int32_t MdlNodeValidDeep(ModelInstance* instance, int32_t node);
float* MdlNodeWorldMatrix(ModelInstance* instance, int32_t node);
float* MdlNodeMatrix3(ModelInstance* instance, int32_t node);
int32_t MdlMaxNodeCount(ModelInstance* instance);
void MdlUpdateParts(ModelInstance* instance, uint32_t layer_mask);

SDK_EXTERN_C_END
