// Lightning: an emitter of jagged, branching bolts. Each bolt grows a few random segments a
// frame from a start point along a direction, forks into branch bolts at random, then holds
// and fades; bolts are drawn as textured ribbons facing the camera or lying flat, and can
// flicker. Bolts and their points come from two item pools shared by every emitter.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_obj_list.h"
#include "render3d/image/img_texture.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Kind flag bits.
enum : uint32_t {
  kEftBoltSignalled = 0x2,
  kEftBoltStartSet = 0x4,
  kEftBoltDirectionSet = 0x8,
  kEftBoltStartEachFrame = 0x10,
  kEftBoltDirectionEachFrame = 0x20,
  kEftBoltFlat = 0x40,
  kEftBoltOwnerShown = 0x200,
  kEftBoltFlicker = 0x400,
  kEftBoltSignedSpread = 0x800,
  kEftBoltStatusEnd = 0x1000,
  kEftBoltFollowStart = 0x2000
};

// What each root bolt copies.
struct EftBoltParams {
  int16_t count;
  int16_t unused;
  int32_t new_points_bound;
  float width;
  float segment_length;
  float branch_chance;
};
static_assert(sizeof(EftBoltParams) == 20);

// States 0, 1 emitting, 239, 240, 241; the life in 1/256 frame (0 or less never runs out).
struct EftLightning {
  EftObjLink bolts;
  int32_t state;
  SdkVec3 start_offset;
  SdkVec3 direction_offset;
  SdkVec3 start;
  SdkVec3 direction;
  uint32_t flags;  // the shared bits
  uint32_t kind_flags;
  const ImgTexture* const* texture;
  FighterObject* owner;
  int16_t kill_id;
  int16_t kill_code;
  int32_t life;
  int16_t emit_interval;
  int32_t recorded_action;
  int16_t bolts_per_emission;
  int16_t bolt_hold;
  int16_t bolt_fade;
  int16_t emit_countdown;
  EftBoltParams bolt;
  const SdkMat4* start_node;
  const SdkMat4* direction_node;
  int32_t spread_min, spread_max;  // degrees
  int32_t jag;                     // degrees
  float u_scale;
};
static_assert(__builtin_offsetof(EftLightning, flags) == 64);
static_assert(__builtin_offsetof(EftLightning, kill_id) == 80);
static_assert(__builtin_offsetof(EftLightning, recorded_action) == 92);
static_assert(__builtin_offsetof(EftLightning, bolt) == 104);
static_assert(sizeof(EftLightning) == 148);

// One bolt (the pool's item from its list node on). States 0, 1 growing, 240 fading.
struct EftBolt {
  EftObjLink link;
  SdkMat4 frame;  // its Y axis is the bolt's main direction
  int32_t state;
  EftLightning* emitter;
  struct EftBolt* parent;
  EftObjLink points;
  int16_t point_count;
  int16_t points_used;
  int32_t new_points_bound;
  float width;
  float segment_length;
  float branch_chance;
  int32_t hold_timer;
  float alpha;
  float alpha_step;
  int16_t flicker;
  uint8_t flip;
};
static_assert(__builtin_offsetof(EftBolt, state) == 76);
static_assert(__builtin_offsetof(EftBolt, point_count) == 100);
static_assert(sizeof(EftBolt) == 136);

// A point of a bolt.
struct EftBoltPoint {
  EftObjLink link;
  SdkVec3 p;
};

EftLightning* EftLightningCreate(FighterObject* owner, uint32_t flags);
int EftLightningTask(void* work, uint32_t message);
void EftLightningDraw(EftLightning* emitter);
void EftLightningRelease(EftLightning* emitter);
EftBolt* EftBoltCreate(EftLightning* emitter, EftBolt* parent, const EftBoltParams* params);
void EftBoltStep(EftBolt* bolt);
void EftBoltRelease(EftBolt* bolt);
// (-sin pitch cos yaw, cos pitch, sin pitch sin yaw), 16-bit angles.
void EftDirFromAngles(SdkVec3* out, int32_t pitch, int32_t yaw);

SDK_EXTERN_C_END
