// The swing sheet: the afterimage of a swing. Edge points on model nodes (a blade's base and
// tip) are followed every frame, the way between frames filled with B-spline points into a
// ring per edge, and a sheet drawn between neighbouring edges' rings, fading toward its tail;
// flat, textured across, or the screen's picture shifted along the swing. It can replay
// recorded node matrices instead of the live node.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_obj_list.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// An edge's ring holds this many points, the most a sheet keeps.
enum { kEftSwingPoints = 120 };

// Common flag bits of this kind's looks.
enum : uint32_t { kEftSwingScreen = 0x40, kEftSwingImage = 0x80 };

// Kind flag bits.
enum : uint32_t {
  kEftSwingHeadClear = 0x1,
  kEftSwingAlphaToHead = 0x2,
  kEftSwingEndOnAction = 0x4,
  kEftSwingOwnerShown = 0x8,
  kEftSwingHoldFading = 0x10,
  kEftSwingScreenLower = 0x20,
  kEftSwingFadeOnAction = 0x40,
  kEftSwingBulge = 0x80,
  kEftSwingHiddenAfterAction = 0x100,
  kEftSwingStatusEnd = 0x200,
  kEftSwingScreenShift = 0x400,
  kEftSwingScreenAlong = 0x800,
  kEftSwingMirrorU = 0x2000,
  kEftSwingMirrorV = 0x4000,
  kEftSwingOwnerPose = 0x8000
};

// One edge point (the pool's item from its list node on).
struct EftSwingEdge {
  EftObjLink link;
  SdkVec3 local;
  SdkVec3 current;
  SdkVec3 previous;
  SdkVec3 ring[kEftSwingPoints];
  const SdkMat4* node_matrix;
  uint32_t colour;  // the alpha byte is the edge's strength
  float v;          // place along the blade, 0 to 1
};
static_assert(__builtin_offsetof(EftSwingEdge, ring) == 48);
static_assert(sizeof(EftSwingEdge) == 1500);

// States 0 lead-in, 1, 239, 240, 241; lead-in and life in frames.
struct EftSwing {
  uint32_t flags;
  uint32_t kind_flags;
  uint32_t pass_mask;
  int32_t state;
  EftObjLink edges;
  uint32_t spawn_word;
  FighterObject* owner;
  ModelInstance* model;
  int32_t action_latch;
  const ImgTexture* const* texture;
  int16_t edge_count;
  int16_t capacity;  // frames x sub-steps, at most kEftSwingPoints
  int16_t point_count;
  int16_t newest;
  int16_t sub_steps;
  int16_t reference_edge;
  int16_t lead_in;
  int16_t life;  // also the fade counter
  int32_t kill_code;
  int32_t hold_frames;
  int32_t fade_out;
  float alpha;
  float shrink;
  float screen_offset;
  int32_t repeat;
  int16_t per_edge_timing;
  int16_t first_frame_done;
  int16_t time;  // recorded mode, 1/100 frame
  int16_t steps_per_frame;
  int16_t recorded_frames;
  const SdkMat4* recording;  // null: the live nodes
};
static_assert(__builtin_offsetof(EftSwing, spawn_word) == 28);
static_assert(__builtin_offsetof(EftSwing, edge_count) == 48);
static_assert(__builtin_offsetof(EftSwing, kill_code) == 64);
static_assert(__builtin_offsetof(EftSwing, per_edge_timing) == 92);
static_assert(__builtin_offsetof(EftSwing, recording) == 104);
static_assert(sizeof(EftSwing) == 108);

// A sheet with up to `edge_count` edges on `list`; null without a record or an edge.
EftSwing* EftSwingCreate(int list, FighterObject* owner, int32_t edge_count, int32_t frames, int32_t sub_steps,
                         uint32_t spawn_word);
int EftSwingTask(void* work, uint32_t message);
void EftSwingDraw(EftSwing* sheet);
void EftSwingFree(EftSwing* sheet);

SDK_EXTERN_C_END
