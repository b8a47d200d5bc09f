// The screen shatter: a flat disc that grows ring by ring and then breaks from the centre
// outward into shards; drawn flat in pass 0x40, or in capture mode in the screen pass with the
// picture behind it, or in screen mode as a pane through the four screen corners in front of
// the camera. It counts whole frames and has its own pause rule and kill matching.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_shards.h"
#include "files/entry_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum EftShatterFlag : uint32_t {
  kEftShatterPauseOne = 0x400,
  kEftShatterSurvives = 0x80000,
  kEftShatterPauseBelowNine = 0x100000,
  kEftShatterGrowing = 0x200000,
  kEftShatterBreaking = 0x400000,
  kEftShatterHideAtCapture = 0x1000000,
  kEftShatterFacing = 0x2000000,
  kEftShatterNoBreak = 0x4000000,
  kEftShatterScreenOnly = 0x8000000,
  kEftShatterCapture = 0x10000000,
  kEftShatterScreen = 0x20000000,
  kEftShatterShardsFade = 0x80000000u,
};

struct EftShatter {
  ListLink shards;
  SdkMat4 placement;  // translation row: the disc's centre
  uint32_t flags;
  int32_t state;
  uint32_t draw_repeat;
  float gravity;
  float radius;
  int16_t segments;
  int16_t rings;
  int32_t delay;
  EftShardTimes shard_times;
  EftShardMotion motion;
  EftRingClock clock;
  int32_t fade_out;
  int32_t counter;  // the life of an object that never breaks, then the fade timer
  int32_t kill_code;
  int32_t kill_id;
  float zoom;
  int32_t capture_countdown;
  uint32_t colour;
  uint32_t end_colour;
  float strength;
  uint8_t* capture;  // video memory, filled once and kept
  float* store;      // a (u, v) pair per drawn vertex
  const float* radius_scales;
  int32_t radius_count;
  const float* angles;  // degrees
  int32_t angle_count;
  float screen_angles[4];  // screen mode's own table, never the script's data
};
static_assert(__builtin_offsetof(EftShatter, placement) == 12);
static_assert(__builtin_offsetof(EftShatter, flags) == 76);
static_assert(__builtin_offsetof(EftShatter, segments) == 96);
static_assert(__builtin_offsetof(EftShatter, motion) == 112);
static_assert(__builtin_offsetof(EftShatter, clock) == 148);
static_assert(__builtin_offsetof(EftShatter, fade_out) == 164);
static_assert(__builtin_offsetof(EftShatter, capture) == 200);
static_assert(__builtin_offsetof(EftShatter, angle_count) == 220);
static_assert(sizeof(EftShatter) == 240);

EftShatter* EftShatterCreate(const SdkMat4* placement, const uint32_t* block);
int EftShatterTask(void* work, uint32_t message);
void EftShatterDrawScreen(EftShatter* s);
void EftShatterDrawFlat(EftShatter* s);
void EftShatterDiscTextured(EftShatter* s, const SdkMat4* basis);
void EftShatterDiscFlat(EftShatter* s, const SdkMat4* basis);
void EftShatterBreakRing(EftShatter* s);
void EftShatterScreenPlane(EftShatter* s);
void EftShatterCapture(EftShatter* s);
// 1 when the capture buffer (and the store, for rings) was taken.
int EftShatterAllocCapture(EftShatter* s);
// The capture buffer's side: the frame buffer's width in screen mode, else the least power of
// two from 2 whose square holds trunc(1024 r) + 1 pixels; 0 past 512 (no buffer).
int32_t EftShatterCaptureSide(const EftShatter* s);

SDK_EXTERN_C_END
