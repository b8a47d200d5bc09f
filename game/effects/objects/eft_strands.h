// The node strands: thin glowing strands sent along a chain of model nodes (up an arm, around
// the body). Each strand's head travels node to node at its own random speed and leaves
// points behind at random spacing, each at a random angle and radius about the chain, so the
// strand spirals along the limb; drawn as a textured camera-facing ribbon fading in from its
// tail. Released once, or kept coming in a loop.
#pragma once

#include <stdint.h>

#include "core/base/task.h"
#include "effects/objects/eft_context_record.h"
#include "effects/objects/eft_obj_list.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftStrandsList = 18 };

// Kind flag bits.
enum : uint32_t {
  kEftStrandsLoop = 0x1,
  kEftStrandsEndOnModel = 0x4,
  kEftStrandsFixed = 0x8,
  kEftStrandsTwoPoint = 0x20,
  kEftStrandsRampHalf = 0x80,
  kEftStrandsRadiusByPlace = 0x100,
  kEftStrandsPlainMatrices = 0x200,
  kEftStrandsStatusEnd = 0x1000
};

// Strand flag bits.
enum : uint16_t { kEftStrandInactive = 0x1, kEftStrandPathEnd = 0x2 };

struct EftStrands;

// One strand (the pool's item from its list node on, whose data word links it while free).
struct EftStrand {
  EftObjLink link;
  uint16_t flags;
  uint16_t state;  // 0, 1, 239, 240, 241
  struct EftStrands* owner;
  float speed;
  float distance;  // the head's, into its segment
  int32_t segment;
  float* point_distance;
  float* point_angle;  // degrees
  float* point_radius;
  float advance;  // not yet spent on points
  float alpha;
  float fade_step;
  int16_t* point_segment;
  int16_t capacity;
  int16_t point_count;
  int16_t newest;
};
static_assert(__builtin_offsetof(EftStrand, point_segment) == 56);
static_assert(sizeof(EftStrand) == 68);

// The record begins one word before its task's work area, over the header's context word
// (which no strand task uses otherwise). States 0, 1, 2 (no more releases), 239, 240, 241.
struct EftStrands {
  EftObjLink strands;
  uint32_t flags;
  uint32_t kind_flags;
  int32_t state;
  FighterObject* owner;
  int32_t kill_id;
  ModelInstance* model;
  const ImgTexture* const* texture;
  void* arrays;  // one heap block for every array below and the strands' points
  const int32_t* node_list;  // a count, then node indices up to a negative value
  const float* radius_list;
  SdkVec3 path_start;
  SdkVec3 path_end;
  const SdkMat4** node_matrices;
  float* node_radii;
  float* segment_lengths;  // this frame's, 0 not yet measured
  int16_t node_count;
  int16_t strand_count;
  int16_t points_per_strand;
  int16_t half_points;
  float speed;
  float half_width;
  float spacing;
  float radius_jitter;
  float alpha;
  float base_angle;  // degrees
  float base_angle_speed;
  float spiral_step;
  int16_t release_interval;
  int16_t release_counter;
  int32_t loop_frames;  // -1 never stops releasing
  int32_t kill_code;
};
static_assert(__builtin_offsetof(EftStrands, path_start) == 52);
static_assert(__builtin_offsetof(EftStrands, node_count) == 88);
static_assert(__builtin_offsetof(EftStrands, speed) == 96);
static_assert(__builtin_offsetof(EftStrands, release_interval) == 128);
static_assert(sizeof(EftStrands) == 140);

// The strands along the nodes of `node_list` (at most `node_count` of them), with radii from
// `radius_list`; null without a record, a strand or the arrays' block.
EftStrands* EftStrandsCreate(FighterObject* owner, ModelInstance* model, const int32_t* node_list,
                             const float* radius_list, int32_t node_count, int32_t strand_count,
                             int32_t points_per_strand, uint32_t flags, uint32_t kind_flags);
int EftStrandsTask(void* work, uint32_t message);
void EftStrandsDraw(EftStrands* strands);
void EftStrandsFree(EftStrands* strands);

SDK_EXTERN_C_END
