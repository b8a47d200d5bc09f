// The shock ring: concentric rings around a point that widen from an inner to an outer
// radius and rise by a height (an annulus or a funnel), grown ring by ring and broken from the
// inside out into shards; flat in pass 0x40, or in screen mode in the screen pass with the
// picture behind it pulled toward the innermost ring.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_shards.h"
#include "files/entry_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum EftShockRingFlag : uint32_t {
  kEftShockSurvives = 0x80000,
  kEftShockGrowing = 0x200000,
  kEftShockBreaking = 0x400000,
  kEftShockNoShards = 0x800000,
  kEftShockScreen = 0x1000000,
};

struct EftShockRing {
  ListLink shards;
  SdkMat4 placement;  // translation row: the centre
  uint32_t flags;
  int32_t state;
  uint32_t draw_repeat;
  float gravity;
  float inner, outer, height;
  int16_t segments;
  int16_t rings;
  int32_t delay;
  EftShardTimes shard_times;
  EftShardMotion motion;
  EftRingClock clock;
  int32_t fade_out;
  int32_t counter;  // the life, then the fade timer
  int32_t kill_code;
  int32_t kill_id;
  float pull_u, pull_v;
  uint32_t colour;
  uint32_t end_colour;
  float strength;
  float* inner_u;  // screen mode: the innermost ring's texture coordinates per column
  float* inner_v;
  uint8_t unused_216[8];
};
static_assert(__builtin_offsetof(EftShockRing, flags) == 76);
static_assert(__builtin_offsetof(EftShockRing, segments) == 104);
static_assert(__builtin_offsetof(EftShockRing, motion) == 120);
static_assert(__builtin_offsetof(EftShockRing, clock) == 156);
static_assert(__builtin_offsetof(EftShockRing, fade_out) == 172);
static_assert(__builtin_offsetof(EftShockRing, inner_u) == 208);
static_assert(sizeof(EftShockRing) == 224);

EftShockRing* EftShockRingCreate(const SdkMat4* placement, const uint32_t* block);
int EftShockRingTask(void* work, uint32_t message);
void EftShockRingDrawScreen(EftShockRing* r);
void EftShockRingDraw(EftShockRing* r);
void EftShockRingBandTextured(EftShockRing* r);
void EftShockRingBandFlat(EftShockRing* r);
void EftShockRingBreakRing(EftShockRing* r);
// u into 0 .. 480 / 512, v into 0 .. 272 / 512, and 1.0 beside them.
void EftClampScreenUV(float* out, float u, float v);

SDK_EXTERN_C_END
